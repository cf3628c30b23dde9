// When the never-ending decorations stand still: while the window is hidden or minimised
// and when the user asks the system for less motion. The stylesheet pauses them by the
// root's `data-motion`. Where the page is painted on the processor the stylesheet keeps them
// still at all times, so nothing here flips the root mark for idleness: each flip would
// restyle, and so repaint, the whole window in software.

export type MotionState = 'run' | 'rest';

const reducedMotionQuery = '(prefers-reduced-motion: reduce)';

/** Whether the interface is drawn on the processor (the shell marks the root so). */
export function paintedOnCpu(doc: Document = document): boolean {
  return doc.documentElement.dataset.painting === 'cpu';
}

/**
 * Keeps `root.dataset.motion` up to date until the returned function is called, which
 * removes the mark and every listener.
 */
export function watchMotionRest(root: HTMLElement): () => void {
  const doc = root.ownerDocument;
  const view = doc.defaultView;
  const reduced = view?.matchMedia?.(reducedMotionQuery);

  const update = () => {
    const rest = doc.visibilityState === 'hidden' || reduced?.matches === true;
    root.dataset.motion = rest ? 'rest' : 'run';
  };
  doc.addEventListener('visibilitychange', update);
  reduced?.addEventListener?.('change', update);
  update();

  return () => {
    doc.removeEventListener('visibilitychange', update);
    reduced?.removeEventListener?.('change', update);
    delete root.dataset.motion;
  };
}
