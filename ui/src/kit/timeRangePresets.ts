// The date-range chips: both ends from the computer's local date, written "YYYY-MM-DD".

export interface DateRange {
  from: string;
  to: string;
}

export interface TimeRangePreset {
  id: 'today' | 'week' | 'month' | '3m' | '6m' | 'year';
  label: string;
  range: (now?: Date) => DateRange;
}

const pad = (n: number) => String(n).padStart(2, '0');

/** A local date in the stored form. */
export function localDateText(date: Date): string {
  return `${String(date.getFullYear()).padStart(4, '0')}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export function daysBefore(now: Date, days: number): Date {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() - days);
}

/** The same day some months back, or the last day of that month when it is shorter. */
export function monthsBefore(now: Date, months: number): Date {
  const first = new Date(now.getFullYear(), now.getMonth() - months, 1);
  const lastDay = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
  return new Date(first.getFullYear(), first.getMonth(), Math.min(now.getDate(), lastDay));
}

const endingToday = (from: (now: Date) => Date) => (now: Date = new Date()) => ({
  from: localDateText(from(now)),
  to: localDateText(now),
});

export const timeRangePresets: TimeRangePreset[] = [
  { id: 'today', label: 'امروز', range: endingToday((now) => now) },
  { id: 'week', label: 'این هفته', range: endingToday((now) => daysBefore(now, 6)) },
  { id: 'month', label: 'این ماه', range: endingToday((now) => new Date(now.getFullYear(), now.getMonth(), 1)) },
  { id: '3m', label: '۳ ماه', range: endingToday((now) => monthsBefore(now, 3)) },
  { id: '6m', label: '۶ ماه', range: endingToday((now) => monthsBefore(now, 6)) },
  { id: 'year', label: 'امسال', range: endingToday((now) => new Date(now.getFullYear(), 0, 1)) },
];
