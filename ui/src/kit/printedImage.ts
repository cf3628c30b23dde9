// An image as large as the page ever draws it: a company logo is stored as the picture the
// user chose, often a photograph thousands of pixels wide, and a printout embeds what it is
// given whole. Drawn down to three times its box (a 300 dpi sheet at most), it prints alike.
import { useEffect, useState } from 'react';

const DRAWN_PER_CSS_PIXEL = 3;

/** `src` drawn down to fit `box` CSS pixels; `src` itself until then, or when it is small already or cannot be drawn. */
export function usePrintedImage(src: string | null | undefined, box: number): string | undefined {
  const [scaled, setScaled] = useState<{ from: string; to: string } | null>(null);
  useEffect(() => {
    if (!src) return undefined;
    let current = true;
    const image = new Image();
    image.onload = () => {
      const limit = box * DRAWN_PER_CSS_PIXEL;
      const ratio = limit / Math.max(image.naturalWidth, image.naturalHeight);
      if (!current || !(ratio < 1)) return;
      const canvas = document.createElement('canvas');
      canvas.width = Math.max(1, Math.round(image.naturalWidth * ratio));
      canvas.height = Math.max(1, Math.round(image.naturalHeight * ratio));
      const context = canvas.getContext('2d');
      if (!context) return;
      context.imageSmoothingQuality = 'high';
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      try {
        setScaled({ from: src, to: canvas.toDataURL('image/png') });
      } catch {
        // A picture from another origin cannot be read back: it stays as it is.
      }
    };
    image.src = src;
    return () => {
      current = false;
    };
  }, [src, box]);
  if (!src) return undefined;
  return scaled?.from === src ? scaled.to : src;
}
