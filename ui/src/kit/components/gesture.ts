import type { Transition } from 'framer-motion';

/**
 * The transition of a hover or press on an element whose entrance is delayed. Without its own
 * transition a gesture takes the element's, delay included, both when it starts and when it ends.
 */
export const gestureTransition: Transition = { duration: 0.2, out: true };
