// A rate field's rule: a value that is empty or 0 becomes 1. It is applied when the value is
// used, never on a keystroke, so that a rate below 1 ("0.5", "0.014") can be typed.

/** The rate a text (or a number) stands for: 1 unless it reads as a non-zero number. */
export function rateOf(value: string | number): number {
  const n = typeof value === 'number' ? value : parseFloat(value);
  return Number.isFinite(n) && n !== 0 ? n : 1;
}
