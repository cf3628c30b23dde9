// Business dates are stored Gregorian ("YYYY-MM-DD") and shown Solar Hijri ("jYYYY/jMM/jDD").
import { isValidJalaaliDate, jalaaliMonthLength, toGregorian, toJalaali } from 'jalaali-js';

export const persianMonthNames = [
  'حمل', 'ثور', 'جوزا', 'سرطان', 'اسد', 'سنبله', 'میزان', 'عقرب', 'قوس', 'جدی', 'دلو', 'حوت',
];

/** Saturday first. */
export const persianWeekdayLetters = ['ش', 'ی', 'د', 'س', 'چ', 'پ', 'ج'];

const pad = (n: number, width = 2) => String(n).padStart(width, '0');

const storedForm = (gy: number, gm: number, gd: number) => `${pad(gy, 4)}-${pad(gm)}-${pad(gd)}`;
/** A Solar Hijri day in the shown form: four-digit year, two-digit month and day. */
export const shownForm = (jy: number, jm: number, jd: number) => `${pad(jy, 4)}/${pad(jm)}/${pad(jd)}`;

/** The whole number at the start of a text (a sign allowed), or null when there are no digits. */
function leadingInt(text: string): number | null {
  const match = /^\s*([+-]?\d+)/.exec(text);
  return match ? parseInt(match[1], 10) : null;
}

/** The three numbers of a typed Solar Hijri date, or null when it is not three numbers split by "/". */
function parseTypedDate(text: string): [number, number, number] | null {
  const parts = text.split('/');
  if (parts.length !== 3) return null;
  const numbers = parts.map(leadingInt);
  if (numbers.some((n) => n === null)) return null;
  return numbers as [number, number, number];
}

function validJalaali(jy: number, jm: number, jd: number): boolean {
  try {
    return isValidJalaaliDate(jy, jm, jd);
  } catch {
    return false;
  }
}

export function persianToGregorian(text: string): string {
  if (!text) return '';
  const parsed = parseTypedDate(text);
  if (!parsed || !validJalaali(...parsed)) return '';
  try {
    const { gy, gm, gd } = toGregorian(...parsed);
    return storedForm(gy, gm, gd);
  } catch {
    return '';
  }
}

export function gregorianToPersian(text: string): string {
  if (!text) return '';
  const match = /^\s*(\d{1,4})\D(\d{1,2})\D(\d{1,2})/.exec(text);
  if (!match) return '';
  const [gy, gm, gd] = match.slice(1).map(Number);
  // Round-trip through a UTC date to refuse days such as 2024-02-30.
  const probe = new Date(Date.UTC(gy, gm - 1, gd));
  probe.setUTCFullYear(gy);
  if (probe.getUTCFullYear() !== gy || probe.getUTCMonth() !== gm - 1 || probe.getUTCDate() !== gd) return '';
  try {
    const { jy, jm, jd } = toJalaali(gy, gm, gd);
    return shownForm(jy, jm, jd);
  } catch {
    return '';
  }
}

export function formatPersianDate(text: string | null | undefined): string {
  return text ? gregorianToPersian(text) : '';
}

export function todayJalaali(now = new Date()) {
  return toJalaali(now.getFullYear(), now.getMonth() + 1, now.getDate());
}

export function getCurrentPersianDate(now = new Date()): string {
  const { jy, jm, jd } = todayJalaali(now);
  return shownForm(jy, jm, jd);
}

export function getCurrentPersianYear(now = new Date()): number {
  return todayJalaali(now).jy;
}

/** Today in the stored form, for the default date of a new record. */
export function todayStoredDate(now = new Date()): string {
  return persianToGregorian(getCurrentPersianDate(now)) || now.toISOString().split('T')[0];
}

/** The cells of a month's grid, Saturday first: nulls before day 1, then the days. */
export function monthGrid(jy: number, jm: number): (number | null)[] {
  const length = jalaaliMonthLength(jy, jm);
  const { gy, gm, gd } = toGregorian(jy, jm, 1);
  const weekday = new Date(Date.UTC(gy, gm - 1, gd)).getUTCDay(); // 0 Sunday … 6 Saturday
  const firstColumn = weekday === 6 ? 0 : weekday + 1;
  return [...Array<null>(firstColumn).fill(null), ...Array.from({ length }, (_, i) => i + 1)];
}

export function previousMonth(jy: number, jm: number): [number, number] {
  return jm === 1 ? [jy - 1, 12] : [jy, jm - 1];
}

export function nextMonth(jy: number, jm: number): [number, number] {
  return jm === 12 ? [jy + 1, 1] : [jy, jm + 1];
}
