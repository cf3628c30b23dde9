import { describe, expect, it } from 'vitest';
import { formatRate, rateOf } from './currencyValues';

describe('currency rate', () => {
  it.each([
    ['2.5', 2.5],
    ['0', 1],
    ['0.0', 1],
    ['', 1],
    ['abc', 1],
    ['70', 70],
  ])('the field %j sends %d', (text, rate) => {
    expect(rateOf(text)).toBe(rate);
  });

  it.each([
    [1, '1.00'],
    [1.23456, '1.2346'],
    [1234.5, '1,234.50'],
    [0.0001, '0.0001'],
  ])('%d shows as %s', (rate, shown) => {
    expect(formatRate(rate)).toBe(shown);
  });
});
