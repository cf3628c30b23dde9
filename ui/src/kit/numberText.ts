// How typed numbers are read: a field's text, or a value that may not be a number at all.
import { rateOf } from './rateText';

/** A decimal reading of a field: `fallback` when it does not read as a number. */
export function decimalOf(text: string, fallback = 0): number {
  const value = parseFloat(text);
  return Number.isNaN(value) ? fallback : value;
}

/** A whole-number reading (ids, years); 0 when it does not read. */
export function wholeOf(text: string): number {
  const value = parseInt(text, 10);
  return Number.isNaN(value) ? 0 : value;
}

/** Any value as a finite number: what `Number` makes of it, or 0 (not a number, infinite). */
export function numberOr0(value: unknown): number {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
}

/** An amount times its rate, as the two-decimal text the forms show. */
export const formTotal = (amount: string, rate: string) => (decimalOf(amount) * rateOf(rate)).toFixed(2);
