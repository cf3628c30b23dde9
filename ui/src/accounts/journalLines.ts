// The journal form's entry and lines: the amount fields' rules and the checks of a save.
import type { Account, Currency, JournalEntry, JournalEntryLine, JournalLineInput } from '../commands/money';
import { todayStoredDate } from '../kit/dates';

export interface JournalFormData {
  entry_date: string;
  description: string;
  lines: JournalLineInput[];
}

/** What the debit and credit fields of one line hold as typed. */
export interface AmountTexts {
  debit: string;
  credit: string;
}

export const emptyJournalForm = (now = new Date()): JournalFormData => ({ entry_date: todayStoredDate(now), description: '', lines: [] });

export const newLine = (currencies: Pick<Currency, 'id'>[]): JournalLineInput => ({
  account_id: 0,
  currency_id: currencies[0]?.id ?? 0,
  debit_amount: 0,
  credit_amount: 0,
  exchange_rate: 1,
  description: null,
});

export const lineOf = (l: JournalEntryLine): JournalLineInput => ({
  account_id: l.account_id,
  currency_id: l.currency_id,
  debit_amount: l.debit_amount,
  credit_amount: l.credit_amount,
  exchange_rate: l.exchange_rate,
  description: l.description,
});

const amountText = (amount: number) => (amount > 0 ? String(amount) : '');

export const amountTextsOf = (line: JournalLineInput): AmountTexts => ({
  debit: amountText(line.debit_amount),
  credit: amountText(line.credit_amount),
});

/** The form of an entry being edited (or copied, with today's date). */
export function journalFormOf(entry: JournalEntry, lines: JournalEntryLine[], date = entry.entry_date): JournalFormData {
  return { entry_date: date, description: entry.description ?? '', lines: lines.map(lineOf) };
}

/** While typing: an empty text, or digits with at most one decimal point. */
export const acceptsAmount = (text: string) => /^\d*\.?\d*$/.test(text);

/**
 * Leaving an amount field: empty is 0; a text that is not a non-negative number gives the
 * stored amount back and changes nothing; any other is the new amount. Answers the amount
 * and the text the field then shows (nothing for 0).
 */
export function amountOnBlur(text: string, stored: number): { amount: number; text: string } {
  if (text.trim() === '') return { amount: 0, text: '' };
  const value = Number(text);
  if (Number.isNaN(value) || value < 0) return { amount: stored, text: amountText(stored) };
  return { amount: value, text: amountText(value) };
}

/** The first problem of a save, in the order the user reads the form; null when it may be sent. */
export function checkJournalForm(f: JournalFormData): string | null {
  if (!f.entry_date) return 'تاریخ الزامی است';
  if (f.lines.length === 0) return 'حداقل یک خط الزامی است';
  for (const [i, l] of f.lines.entries()) {
    const n = i + 1;
    if (!l.account_id) return `خط ${n}: انتخاب حساب الزامی است`;
    if (!l.currency_id) return `خط ${n}: انتخاب ارز الزامی است`;
    if (l.debit_amount === 0 && l.credit_amount === 0) return `خط ${n}: باید بدهکار یا بستانکار داشته باشد`;
    if (l.debit_amount > 0 && l.credit_amount > 0) return `خط ${n}: نمیتواند هم بدهکار و هم بستانکار باشد`;
  }
  return null;
}

/** The accounts whose name or code holds the search text, ignoring case; all for no text. */
export function accountsMatching(accounts: Account[], search: string): Account[] {
  const text = search.toLowerCase();
  if (text === '') return accounts;
  return accounts.filter((a) => a.name.toLowerCase().includes(text) || (a.account_code ?? '').toLowerCase().includes(text));
}

/** Removes item `index` of a per-line list, so that the later lines' items move up with them. */
export const withoutIndex = <T>(items: T[], index: number) => items.filter((_, i) => i !== index);
