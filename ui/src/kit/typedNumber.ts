// A number field's text beside the number it stands for under the field's rule ("empty means
// 0", "empty or 0 means 1"). The rule gives the number on every keystroke and, once the field
// is left, the text too; it never rewrites the text while it is typed, so that "", "0." or
// "0.05" can be typed through.

export interface TypedNumber {
  /** What the field shows. */
  text: string;
  /** What the form holds and sends. */
  value: number;
}

/** The number a field's text stands for. */
export type NumberRule = (text: string) => number;

/** A keystroke: the field keeps the text as typed; the form holds the number it stands for. */
export const numberTyped = (text: string, rule: NumberRule): TypedNumber => ({ text, value: rule(text) });

/** Leaving the field: it shows the number the form holds. */
export function numberLeft(text: string, rule: NumberRule): TypedNumber {
  const value = rule(text);
  return { text: String(value), value };
}
