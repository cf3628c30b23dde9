import { describe, expect, it } from 'vitest';
import { formatCompactNumber, formatNumber } from './format';

describe('formatNumber', () => {
  it.each([
    [1_000_000, '1,000,000'],
    [1234567.891, '1,234,567.891'],
    [0.12345, '0.123'],
    [-1234.5, '-1,234.5'],
    [2.5, '2.5'],
    [1.23456, '1.235'],
    [0, '0'],
  ])('%d → %s', (value, text) => {
    expect(formatNumber(value)).toBe(text);
  });
});

describe('formatCompactNumber', () => {
  it.each([
    [999, '999'],
    [950, '950'],
    [1_000, '1K'],
    [1_250, '1.3K'],
    [1_049, '1K'],
    [2_500_000, '2.5M'],
    [1_234_567, '1.2M'],
    [1_234_567_890, '1,234.6M'],
    [999.5, '1,000'],
    [999_950, '1,000K'],
    [-5_000, '-5,000'],
    [-2.5, '-2'],
  ])('%d → %s', (value, text) => {
    expect(formatCompactNumber(value)).toBe(text);
  });
});
