import { describe, expect, it } from 'vitest';
import { rateLeft, rateOf, rateTyped } from './rateText';

describe('a rate field', () => {
  it.each([
    ['0', 1],
    ['0.', 1],
    ['0.5', 0.5],
    ['0.014', 0.014],
    ['', 1],
    ['70.5', 70.5],
  ])('typing %j keeps the text and holds %d', (text, rate) => {
    expect(rateTyped(text)).toEqual({ text, rate });
  });

  it.each([
    ['', '1', 1],
    ['0', '1', 1],
    ['0.0', '1', 1],
    ['abc', '1', 1],
    ['0.5', '0.5', 0.5],
    ['0.50', '0.5', 0.5],
    ['70', '70', 70],
  ])('leaving %j shows %j and holds %d', (text, shown, rate) => {
    expect(rateLeft(text)).toEqual({ text: shown, rate });
  });

  it.each([
    [0, 1],
    [Number.NaN, 1],
    [2.5, 2.5],
  ])('a held number %d is used as %d', (value, rate) => {
    expect(rateOf(value)).toBe(rate);
  });
});
