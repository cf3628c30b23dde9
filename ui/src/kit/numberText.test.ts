import { describe, expect, it } from 'vitest';
import { decimalOf, formTotal, numberOr0, wholeOf } from './numberText';

describe('typed number readers', () => {
  it.each([
    ['a decimal text', () => decimalOf('12.5'), 12.5],
    ['a decimal with trailing text', () => decimalOf('3.5kg'), 3.5],
    ['an unreadable decimal falls back', () => decimalOf('abc', -1), -1],
    ['an empty decimal is 0', () => decimalOf(''), 0],
    ['a whole number drops its fraction', () => wholeOf('1403.9'), 1403],
    ['an unreadable whole number is 0', () => wholeOf('x'), 0],
    ['a number stays', () => numberOr0(4.25), 4.25],
    ['a numeric text converts', () => numberOr0(' 7 '), 7],
    ['a blank text is 0', () => numberOr0(''), 0],
    ['null is 0', () => numberOr0(null), 0],
    ['text with letters is 0, not a prefix', () => numberOr0('3.5kg'), 0],
    ['infinity is 0', () => numberOr0(Infinity), 0],
    ['an amount times an empty rate keeps the amount', () => formTotal('10', ''), '10.00'],
  ])('%s', (_name, read, expected) => {
    expect(read()).toBe(expected);
  });
});
