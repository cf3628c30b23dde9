import { useCallback, useEffect, useLayoutEffect, useMemo, useState, type RefObject } from 'react';

/**
 * Where the layer stands in the window: `top` when it opens below its anchor or beside it,
 * `bottom` (from the window's bottom edge) when above. `shorten` asks for the layer's shorter
 * look, where its usual one fits on no side of the anchor.
 */
export interface AnchorPosition {
  top?: number;
  bottom?: number;
  left: number;
  width: number;
  shorten?: boolean;
}

/** The anchor's box in the window, and the window's size without its scroll bars. */
export interface AnchorBox {
  top: number;
  bottom: number;
  left: number;
  width: number;
  viewWidth: number;
  viewHeight: number;
}

export interface LayerSize {
  width: number;
  height: number;
}

/** A box in the window that the layer leaves in sight where it can. */
export interface ClearBox {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

// What the layer keeps clear of the window's edges, and of its anchor when it stands beside it.
const MARGIN = 8;

export interface PlaceOptions {
  /** The layer has a shorter look that it does not wear yet. */
  canShorten?: boolean;
  /** What the layer leaves uncovered wherever a place allows it: the buttons of the anchor's dialog, say. */
  keepClear?: ClearBox[];
}

const overlaps = (a: ClearBox, b: ClearBox) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

/**
 * Below the anchor, its left edges aligned (else its right edges), while the layer fits there and
 * covers nothing it is to keep clear; else above it, the same way. Else a layer that can be shorter
 * takes its shorter look and is placed again by these rules. Else beside the anchor, at the side
 * with room, level with it or moved up or down just enough to clear what it is to keep clear. Where
 * every place covers some of that, the place covering the least, in that order; only a layer that
 * fits nowhere is moved inside the window over its anchor, as low as the window lets it stand, so
 * that its last row stays in reach. Kept inside the window sideways too. Before the layer has been
 * measured it stands below.
 */
export function placeLayer(box: AnchorBox, size: LayerSize | null, { canShorten = false, keepClear = [] }: PlaceOptions = {}): AnchorPosition {
  if (!size) return { top: box.bottom, left: box.left, width: box.width };
  const { width, height } = size;
  const inside = (left: number) => Math.max(MARGIN, Math.min(left, box.viewWidth - MARGIN - width));
  const lefts = [...new Set([inside(box.left), inside(box.left + box.width - width)])];
  const lowest = Math.max(MARGIN, box.viewHeight - MARGIN - height);
  const covered = (top: number, left: number) => keepClear.filter((clear) => overlaps({ top, bottom: top + height, left, right: left + width }, clear)).length;

  type Spot = { position: AnchorPosition; covers: number };
  const spot = (top: number, left: number, above = false): Spot => ({
    position: above ? { bottom: box.viewHeight - box.top, left, width: box.width } : { top, left, width: box.width },
    covers: covered(top, left),
  });
  const near: Spot[] = [];
  if (box.bottom + height <= box.viewHeight - MARGIN) near.push(...lefts.map((left) => spot(box.bottom, left)));
  // Held by its bottom edge, a layer whose content grows (a longer month) grows away from the field.
  if (box.top - height >= MARGIN) near.push(...lefts.map((left) => spot(box.top - height, left, true)));
  const clearNear = near.find((s) => s.covers === 0);
  if (clearNear) return clearNear.position;
  if (canShorten) return { top: lowest, left: lefts[0], width: box.width, shorten: true };

  const beside: Spot[] = [];
  if (height <= box.viewHeight - 2 * MARGIN) {
    const level = Math.min(Math.max(MARGIN, box.top), lowest);
    // Level with the field, else just above or below each box to keep clear, the nearest first.
    const tops = [level, ...keepClear.flatMap((clear) => [clear.top - MARGIN - height, clear.bottom + MARGIN])]
      .map((top) => Math.min(Math.max(MARGIN, top), lowest))
      .sort((a, b) => Math.abs(a - level) - Math.abs(b - level));
    const sides: number[] = [];
    if (box.viewWidth - (box.left + box.width) - MARGIN >= width + MARGIN) sides.push(box.left + box.width + MARGIN);
    if (box.left - MARGIN >= width + MARGIN) sides.push(box.left - MARGIN - width);
    for (const top of tops) beside.push(...sides.map((left) => spot(top, left)));
  }
  const spots = [...near, ...beside];
  if (spots.length > 0) return spots.reduce((best, s) => (s.covers < best.covers ? s : best)).position;
  return { top: lowest, left: lefts[0], width: box.width };
}

export interface LayerOptions {
  canShorten?: boolean;
  /** What the layer is to leave in sight, measured with its anchor; one function for as long as the layer is open. */
  keepClear?: () => ClearBox[];
}

/**
 * Keeps a pop-up layer beside its anchor while open: the anchor (and what the layer keeps clear)
 * is measured on opening, on every scroll anywhere in the document and on every change of the
 * window's size; the layer once it is first drawn, and again, with the anchor, only when
 * `contentKey` changes (content of another height, a line shown under the field). A press outside
 * anchor and layer closes it.
 */
export function useAnchoredLayer(
  open: boolean,
  anchor: RefObject<HTMLElement | null>,
  layer: RefObject<HTMLElement | null>,
  close: () => void,
  contentKey?: unknown,
  { canShorten = false, keepClear }: LayerOptions = {},
): AnchorPosition | null {
  const [box, setBox] = useState<{ anchor: AnchorBox; clear: ClearBox[] } | null>(null);
  const [size, setSize] = useState<LayerSize | null>(null);
  // Once shorter, the layer stays so until it closes, so that it never flips between its looks.
  const [short, setShort] = useState(false);

  const measure = useCallback(() => {
    const rect = anchor.current?.getBoundingClientRect();
    if (!rect) return;
    const view = document.documentElement;
    setBox({
      anchor: { top: rect.top, bottom: rect.bottom, left: rect.left, width: rect.width, viewWidth: view.clientWidth, viewHeight: view.clientHeight },
      clear: keepClear?.() ?? [],
    });
  }, [anchor, keepClear]);

  useEffect(() => {
    if (!open) {
      setBox(null);
      setSize(null);
      setShort(false);
      return;
    }
    measure();
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node;
      if (anchor.current?.contains(target) || layer.current?.contains(target)) return;
      close();
    };
    window.addEventListener('scroll', measure, true);
    window.addEventListener('resize', measure);
    document.addEventListener('mousedown', onPress);
    return () => {
      window.removeEventListener('scroll', measure, true);
      window.removeEventListener('resize', measure);
      document.removeEventListener('mousedown', onPress);
    };
  }, [open, measure, anchor, layer, close]);

  // Before the first paint of the layer, so that it never shows where it does not fit.
  const drawn = box !== null;
  useLayoutEffect(() => {
    const element = layer.current;
    if (!open || !drawn || !element) return;
    setSize({ width: element.offsetWidth, height: element.offsetHeight });
    measure();
  }, [open, drawn, layer, contentKey, short, measure]);

  const placed = useMemo(
    () => (box ? placeLayer(box.anchor, size, { canShorten: canShorten && !short, keepClear: box.clear }) : null),
    [box, size, canShorten, short],
  );
  // Still before the paint: the shorter look is measured and placed before it is seen.
  const shorten = placed?.shorten === true;
  useLayoutEffect(() => {
    if (shorten) setShort(true);
  }, [shorten]);
  return placed && (short ? { ...placed, shorten: true } : placed);
}
