import { useEffect } from 'react';
import { watchMotionRest } from './motionRest';

/** While the calling screen is shown, its never-ending decorations rest when nobody sees them. */
export function useMotionRest(): void {
  useEffect(() => watchMotionRest(document.documentElement), []);
}
