// The journal's list: search, date bounds, type, sorting and paging, all over the loaded entries.
import type { JournalEntry } from '../commands/money';
import { formatPersianDate } from '../kit/dates';
import { pageCount } from '../kit/pagination';

export type ReferenceFilter = 'all' | 'manual' | 'sale' | 'purchase';

export interface JournalFilter {
  search: string;
  /** Gregorian "YYYY-MM-DD" bounds; empty for none. */
  from: string;
  to: string;
  type: ReferenceFilter;
}

export interface JournalSort {
  column: string;
  order: 'asc' | 'desc';
}

/**
 * Only an entry written by hand (or one without a reference type) can be edited: the lines of one
 * that a deposit, a withdrawal, a sale or a payment posted stand with that document.
 */
export const editable = (entry: Pick<JournalEntry, 'reference_type'>) => (entry.reference_type ?? 'manual') === 'manual';

const matches = (entry: JournalEntry, text: string) =>
  entry.entry_number.toLowerCase().includes(text) ||
  (entry.description ?? '').toLowerCase().includes(text) ||
  formatPersianDate(entry.entry_date).includes(text);

export function filterEntries(entries: JournalEntry[], f: JournalFilter): JournalEntry[] {
  const text = f.search.trim().toLowerCase();
  return entries.filter(
    (e) =>
      (text === '' || matches(e, text)) &&
      (f.from === '' || e.entry_date >= f.from) &&
      (f.to === '' || e.entry_date <= f.to) &&
      (f.type === 'all' || e.reference_type === f.type),
  );
}

const sortValue = (entry: JournalEntry, column: string): number | string => {
  if (column === 'entry_date') return new Date(entry.entry_date).getTime();
  const value = (entry as unknown as Record<string, unknown>)[column];
  return typeof value === 'number' ? value : String(value ?? '');
};

export function sortEntries(entries: JournalEntry[], { column, order }: JournalSort): JournalEntry[] {
  const sign = order === 'asc' ? 1 : -1;
  return [...entries].sort((a, b) => {
    const [x, y] = [sortValue(a, column), sortValue(b, column)];
    return x < y ? -sign : x > y ? sign : 0;
  });
}

/** The page asked for, or 1 when it lies past the last page of `total`. */
export const pageWithin = (page: number, total: number, perPage: number) => (page > pageCount(total, perPage) ? 1 : page);

export function pageSlice<T>(items: T[], page: number, perPage: number): T[] {
  return items.slice((page - 1) * perPage, page * perPage);
}

/** Balanced when the debits and the credits differ by less than 0.01. */
export const isBalanced = (debits: number, credits: number) => Math.abs(debits - credits) < 0.01;

export interface LineTotals {
  debits: number;
  credits: number;
  lines: number;
}

export function lineTotals(lines: { debit_amount: number; credit_amount: number }[]): LineTotals {
  return lines.reduce((t, l) => ({ debits: t.debits + l.debit_amount, credits: t.credits + l.credit_amount, lines: t.lines + 1 }), {
    debits: 0,
    credits: 0,
    lines: 0,
  });
}
