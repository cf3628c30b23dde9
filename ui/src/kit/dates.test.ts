import { describe, expect, it } from 'vitest';
import {
  formatPersianDate,
  getCurrentPersianDate,
  getCurrentPersianYear,
  gregorianToPersian,
  monthGrid,
  nextMonth,
  persianToGregorian,
  previousMonth,
  todayStoredDate,
} from './dates';

describe('Solar Hijri conversions', () => {
  it.each([
    ['1403/01/01', '2024-03-20'],
    ['1403/1/1', '2024-03-20'],
    ['1402/12/29', '2024-03-19'],
    ['1403/12/30', '2025-03-20'], // 1403 is a leap year
    ['1403/06/31', '2024-09-21'],
    ['1403/07/01', '2024-09-22'],
    ['1399/12/30', '2021-03-20'], // leap
    ['1403/13/01', ''],
    ['1402/12/30', ''], // 1402 is not leap
    ['1403/07/31', ''],
    ['1403/00/10', ''],
    ['1403/01', ''],
    ['1403/01/01/01', ''],
    ['abc/01/01', ''],
    ['', ''],
  ])('persianToGregorian(%j) = %j', (typed, stored) => {
    expect(persianToGregorian(typed)).toBe(stored);
  });

  it.each([
    ['2024-03-20', '1403/01/01'],
    ['2024-03-19', '1402/12/29'],
    ['2025-03-20', '1403/12/30'],
    ['2024-12-31', '1403/10/11'],
    ['2025-01-01', '1403/10/12'],
    ['2024-02-29', '1402/12/10'],
    ['2024-04-03 14:05:00', '1403/01/15'],
    ['2023-02-29', ''],
    ['2024-13-01', ''],
    ['not a date', ''],
    ['', ''],
  ])('gregorianToPersian(%j) = %j', (stored, shown) => {
    expect(gregorianToPersian(stored)).toBe(shown);
  });

  it('round-trips stored dates across a year', () => {
    for (let d = new Date(Date.UTC(2023, 2, 15)); d < new Date(Date.UTC(2024, 3, 1)); d.setUTCDate(d.getUTCDate() + 1)) {
      const stored = d.toISOString().slice(0, 10);
      expect(persianToGregorian(gregorianToPersian(stored))).toBe(stored);
    }
  });

  it('formats a missing date as empty text', () => {
    expect(formatPersianDate(null)).toBe('');
    expect(formatPersianDate(undefined)).toBe('');
    expect(formatPersianDate('2024-04-03')).toBe('1403/01/15');
  });

  it('gives today in both forms from the local date', () => {
    const now = new Date(2024, 2, 20, 23, 30);
    expect(getCurrentPersianDate(now)).toBe('1403/01/01');
    expect(getCurrentPersianYear(now)).toBe(1403);
    expect(todayStoredDate(now)).toBe('2024-03-20');
  });
});

describe('month grid', () => {
  // Saturday-first columns: Saturday 0, Sunday 1, … Friday 6.
  it.each([
    [1403, 1, 4, 31], // 2024-03-20, a Wednesday
    [1403, 3, 3, 31], // 2024-05-21, a Tuesday
    [1403, 5, 2, 31], // 2024-07-22, a Monday
    [1403, 10, 0, 30], // 2024-12-21, a Saturday: no empty cell
    [1402, 10, 6, 30], // 2023-12-22, a Friday: six empty cells
    [1403, 12, 4, 30], // leap year: Hut has 30 days
    [1402, 12, 3, 29], // common year: Hut has 29 days
  ])('%i/%i starts in column %i with %i days', (jy, jm, column, days) => {
    const cells = monthGrid(jy, jm);
    expect(cells.slice(0, column).every((c) => c === null)).toBe(true);
    expect(cells[column]).toBe(1);
    expect(cells.slice(column)).toEqual(Array.from({ length: days }, (_, i) => i + 1));
  });

  it('steps across year edges', () => {
    expect(previousMonth(1403, 1)).toEqual([1402, 12]);
    expect(previousMonth(1403, 5)).toEqual([1403, 4]);
    expect(nextMonth(1403, 12)).toEqual([1404, 1]);
    expect(nextMonth(1403, 5)).toEqual([1403, 6]);
  });
});
