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

// What the layer keeps clear of the window's edges, and of its anchor when it stands beside it.
const MARGIN = 8;

export interface PlaceOptions {
  /** The layer has a shorter look that it does not wear yet. */
  canShorten?: boolean;
}

/**
 * Below the anchor, its left edges aligned, while the layer fits there; else above it; else
 * beside it, at the side with room; else, for a layer that can be shorter, in its shorter look,
 * placed by the same rules. Only a layer that fits nowhere is moved inside the window over its
 * anchor, as low as the window lets it stand, so that its last row stays in reach. Kept inside
 * the window sideways too. Before the layer has been measured it stands below.
 */
export function placeLayer(box: AnchorBox, size: LayerSize | null, { canShorten = false }: PlaceOptions = {}): AnchorPosition {
  if (!size) return { top: box.bottom, left: box.left, width: box.width };
  const left = Math.max(MARGIN, Math.min(box.left, box.viewWidth - MARGIN - size.width));
  if (box.bottom + size.height <= box.viewHeight - MARGIN) return { top: box.bottom, left, width: box.width };
  // Held by its bottom edge, a layer whose content grows (a longer month) grows away from the field.
  if (box.top - size.height >= MARGIN) return { bottom: box.viewHeight - box.top, left, width: box.width };
  const lowest = Math.max(MARGIN, box.viewHeight - MARGIN - size.height);
  const fitsTall = size.height <= box.viewHeight - 2 * MARGIN;
  const besideTop = Math.min(Math.max(MARGIN, box.top), lowest);
  const roomLeft = box.left - MARGIN;
  const roomRight = box.viewWidth - (box.left + box.width) - MARGIN;
  if (fitsTall && roomRight >= size.width + MARGIN) return { top: besideTop, left: box.left + box.width + MARGIN, width: box.width };
  if (fitsTall && roomLeft >= size.width + MARGIN) return { top: besideTop, left: box.left - MARGIN - size.width, width: box.width };
  if (canShorten) return { top: lowest, left, width: box.width, shorten: true };
  return { top: lowest, left, width: box.width };
}

/**
 * Keeps a pop-up layer beside its anchor while open: the anchor is measured on opening, on every
 * scroll anywhere in the document and on every change of the window's size; the layer once it is
 * first drawn, and again only when `contentKey` changes (content of another height). A press
 * outside anchor and layer closes it.
 */
export function useAnchoredLayer(
  open: boolean,
  anchor: RefObject<HTMLElement | null>,
  layer: RefObject<HTMLElement | null>,
  close: () => void,
  contentKey?: unknown,
  { canShorten = false }: PlaceOptions = {},
): AnchorPosition | null {
  const [box, setBox] = useState<AnchorBox | null>(null);
  const [size, setSize] = useState<LayerSize | null>(null);
  // Once shorter, the layer stays so until it closes, so that it never flips between its looks.
  const [short, setShort] = useState(false);

  const measure = useCallback(() => {
    const rect = anchor.current?.getBoundingClientRect();
    if (!rect) return;
    const view = document.documentElement;
    setBox({ top: rect.top, bottom: rect.bottom, left: rect.left, width: rect.width, viewWidth: view.clientWidth, viewHeight: view.clientHeight });
  }, [anchor]);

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
  }, [open, drawn, layer, contentKey, short]);

  const placed = useMemo(() => (box ? placeLayer(box, size, { canShorten: canShorten && !short }) : null), [box, size, canShorten, short]);
  // Still before the paint: the shorter look is measured and placed before it is seen.
  const shorten = placed?.shorten === true;
  useLayoutEffect(() => {
    if (shorten) setShort(true);
  }, [shorten]);
  return placed && (short ? { ...placed, shorten: true } : placed);
}
