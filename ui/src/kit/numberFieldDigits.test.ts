import { describe, expect, it } from 'vitest';
import { numberFieldInsert } from './numberFieldDigits';
import { decimalOf } from './numberText';

describe('what a number field writes for what is typed into it', () => {
  it.each([
    // typed or pasted, what the field then holds (null: the text as typed), the number it reads as
    ['Persian digits', '۳۳۳', '333', 333],
    ['Arabic-Indic digits', '٦٠٠', '600', 600],
    ['ASCII digits', '250', null, 250],
    ['the Arabic decimal separator', '۱٫۵', '1.5', 1.5],
    ['a point between Persian digits', '۰.۰۵', '0.05', 0.05],
    ['mixed digits', '1۲3', '123', 123],
    ['an empty text', '', null, 0],
    ['letters', 'abc', null, 0],
  ])('%s', (_name, typed, written, reads) => {
    expect(numberFieldInsert(typed)).toBe(written);
    expect(decimalOf(written ?? typed)).toBe(reads);
  });
});
