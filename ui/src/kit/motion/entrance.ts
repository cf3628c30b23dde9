import type { Transition } from 'framer-motion';

/**
 * The spring of a screen's entrance: it settles within a fixed time, so that the whole
 * entrance is over about half a second after the screen shows, rather than a stiff spring's
 * tail repainting the window for seconds.
 */
export const entranceSpring: Transition = { type: 'spring', duration: 0.25, bounce: 0.15 };
