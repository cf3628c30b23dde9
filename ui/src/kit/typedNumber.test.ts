import { describe, expect, it } from 'vitest';
import { decimalOf } from './numberText';
import { rateOf } from './rateText';
import { numberLeft, numberTyped } from './typedNumber';

describe('a rate field (empty or 0 means 1)', () => {
  it.each([
    ['0', 1],
    ['0.', 1],
    ['0.5', 0.5],
    ['0.014', 0.014],
    ['', 1],
    ['70.5', 70.5],
  ])('typing %j keeps the text and holds %d', (text, rate) => {
    expect(numberTyped(text, rateOf)).toEqual({ text, value: rate });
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
    expect(numberLeft(text, rateOf)).toEqual({ text: shown, value: rate });
  });

  it.each([
    [0, 1],
    [Number.NaN, 1],
    [2.5, 2.5],
  ])('a held number %d is used as %d', (value, rate) => {
    expect(rateOf(value)).toBe(rate);
  });
});

describe('a quantity or discount field (empty means 0)', () => {
  it.each([
    ['', 0],
    ['2', 2],
    ['0.', 0],
    ['0.05', 0.05],
    ['10', 10],
  ])('typing %j keeps the text and holds %d', (text, value) => {
    expect(numberTyped(text, decimalOf)).toEqual({ text, value });
  });

  it.each([
    ['', '0', 0],
    ['abc', '0', 0],
    ['2.50', '2.5', 2.5],
  ])('leaving %j shows %j and holds %d', (text, shown, value) => {
    expect(numberLeft(text, decimalOf)).toEqual({ text: shown, value });
  });
});
