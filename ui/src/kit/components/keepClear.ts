// What a pop-up layer leaves in sight: the buttons that send or close the dialog its field stands
// in, and a page's own action and fields beside it. They carry the mark where they are drawn.
import type { ClearBox } from './useAnchoredLayer';

const MARK = 'data-keep-clear';

export const keepClearMark = { [MARK]: '' } as const;

/** The marked boxes in the window of the anchor's form, or of its page when it stands in none; not its own. */
export function keptClearOf(anchor: HTMLElement): ClearBox[] {
  const scope: ParentNode = anchor.closest('form') ?? anchor.ownerDocument;
  return Array.from(scope.querySelectorAll(`[${MARK}]`))
    .filter((marked) => !marked.contains(anchor))
    .map((marked) => marked.getBoundingClientRect())
    .filter((r) => r.width > 0 && r.height > 0)
    .map(({ top, bottom, left, right }) => ({ top, bottom, left, right }));
}
