// When the never-ending decorations stand still. They rest while the window is hidden or
// minimised and when the user asks the system for less motion; where the page is painted on
// the processor they also rest once nobody has touched the window for a while, and move
// again at the next touch. The stylesheet pauses them by the root's `data-motion`.

export type MotionState = 'run' | 'rest';

export interface MotionRestOptions {
  /** Rest after this long without input; absent means never rest for idleness. */
  idleMs?: number;
}

/** The inputs that count as the user being there. */
export const userInputEvents = ['pointermove', 'pointerdown', 'keydown', 'wheel', 'touchstart'] as const;

const reducedMotionQuery = '(prefers-reduced-motion: reduce)';

/** Idle time before the decorations rest where the processor composes every frame. */
export const cpuIdleRestMs = 2500;

/** Whether the interface is drawn on the processor (the shell marks the root so). */
export function paintedOnCpu(doc: Document = document): boolean {
  return doc.documentElement.dataset.painting === 'cpu';
}

/** The idle rest this window takes: on the processor only. */
export function idleRestFor(doc: Document = document, idleMs = cpuIdleRestMs): MotionRestOptions {
  return paintedOnCpu(doc) ? { idleMs } : {};
}

/**
 * Keeps `root.dataset.motion` up to date until the returned function is called, which
 * removes the mark and every listener.
 */
export function watchMotionRest(root: HTMLElement, { idleMs }: MotionRestOptions = {}): () => void {
  const doc = root.ownerDocument;
  const view = doc.defaultView;
  const reduced = view?.matchMedia?.(reducedMotionQuery);
  let idle = false;
  let idleTimer: ReturnType<typeof setTimeout> | undefined;

  const update = () => {
    const rest = doc.visibilityState === 'hidden' || reduced?.matches === true || idle;
    root.dataset.motion = rest ? 'rest' : 'run';
  };
  const armIdle = () => {
    if (idleMs === undefined) return;
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => {
      idle = true;
      update();
    }, idleMs);
  };
  const touched = () => {
    armIdle();
    if (!idle) return;
    idle = false;
    update();
  };

  doc.addEventListener('visibilitychange', update);
  reduced?.addEventListener?.('change', update);
  if (idleMs !== undefined) for (const name of userInputEvents) doc.addEventListener(name, touched, { capture: true, passive: true });
  armIdle();
  update();

  return () => {
    clearTimeout(idleTimer);
    doc.removeEventListener('visibilitychange', update);
    reduced?.removeEventListener?.('change', update);
    for (const name of userInputEvents) doc.removeEventListener(name, touched, { capture: true });
    delete root.dataset.motion;
  };
}
