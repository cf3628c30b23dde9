import { describe, expect, it } from 'vitest';
import { formatCompactNumber, formatNumber, formatSigned, latinRuns } from './format';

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

describe('formatSigned', () => {
  const two = (n: number) => n.toFixed(2);
  it.each([
    ['a negative figure', () => formatSigned(-130), '-130'],
    ['thousands after the sign', () => formatSigned(-42530), '-42,530'],
    ['a positive figure has no sign', () => formatSigned(150), '150'],
    ['a positive figure with plus', () => formatSigned(150, { plus: true }), '+150'],
    ['zero never has a sign', () => formatSigned(0, { plus: true }), '0'],
    ['minus zero has none either', () => formatSigned(-0), '0'],
    ['a format of its own', () => formatSigned(-1.5, { format: two }), '-1.50'],
  ])('%s', (_name, shown, text) => {
    expect(shown()).toBe(text);
  });
});

describe('latinRuns', () => {
  it.each([
    ['فونتها در پوشه public/fonts (فرمتهای .ttf, .otf, .woff2)', ['فونتها در پوشه ', 'public/fonts', ' (فرمتهای ', '.ttf, .otf, .woff2', ')']],
    ['کاربر @shopowner', ['کاربر ', '@shopowner', '']],
    ['بدون لاتین', ['بدون لاتین']],
    ['x', ['', 'x', '']],
  ])('%s', (text, parts) => {
    expect(latinRuns(text)).toEqual(parts);
    expect(latinRuns(text).join('')).toBe(text);
  });
});
