import { useCallback, useEffect, useState, type RefObject } from 'react';

export interface AnchorPosition {
  top: number;
  left: number;
  width: number;
}

/**
 * Keeps a pop-up layer under its anchor while open: measured on opening, on every scroll anywhere
 * in the document and on every change of the window's size; a press outside anchor and layer closes it.
 */
export function useAnchoredLayer(
  open: boolean,
  anchor: RefObject<HTMLElement | null>,
  layer: RefObject<HTMLElement | null>,
  close: () => void,
): AnchorPosition | null {
  const [position, setPosition] = useState<AnchorPosition | null>(null);

  const measure = useCallback(() => {
    const box = anchor.current?.getBoundingClientRect();
    if (box) setPosition({ top: box.bottom, left: box.left, width: box.width });
  }, [anchor]);

  useEffect(() => {
    if (!open) {
      setPosition(null);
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

  return position;
}
