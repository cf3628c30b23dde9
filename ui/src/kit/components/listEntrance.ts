import type { Transition } from 'framer-motion';
import { entranceSpring } from '../motion/entrance';

/**
 * The latest moment (in seconds) a list item starts its entrance. The first items still
 * follow one another `step` apart; the rest of a long page arrive together, so a page of a
 * hundred rows is in place about half a second after it shows instead of repainting the
 * window for seconds.
 */
export const LAST_ENTRANCE_START = 0.25;

/** The entrance of the item at `index` (from 0) in a list whose items start `step` seconds apart. */
export function listEntrance(index: number, step: number): Transition {
  return { ...entranceSpring, delay: Math.min(Math.max(index, 0) * step, LAST_ENTRANCE_START) };
}

/** How a list item leaves: at once, whatever its place, so a page change never lingers. */
export const listExit = { opacity: 0, scale: 0.95, transition: entranceSpring };
