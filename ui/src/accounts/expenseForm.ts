// The expense dialog's fields, held as text, and the checks and readings of its save.
import type { Expense } from '../commands/expenses';
import type { Currency } from '../commands/money';
import { todayStoredDate } from '../kit/dates';
import { decimalOf, formTotal, wholeOf } from '../kit/numberText';
import { rateOf } from '../kit/rateText';

export interface ExpenseForm {
  expense_type_id: string;
  account_id: string;
  amount: string;
  currency: string;
  rate: string;
  total: string;
  date: string;
  bill_no: string;
  description: string;
}

/** A new expense: rate 1, dated today (the local day). */
export const emptyExpenseForm = (now = new Date()): ExpenseForm => ({
  expense_type_id: '',
  account_id: '',
  amount: '',
  currency: '',
  rate: '1',
  total: '',
  date: todayStoredDate(now),
  bill_no: '',
  description: '',
});

export function expenseFormOf(e: Expense): ExpenseForm {
  return {
    expense_type_id: String(e.expense_type_id),
    account_id: e.account_id === null ? '' : String(e.account_id),
    amount: String(e.amount),
    currency: e.currency,
    rate: String(e.rate),
    total: formTotal(String(e.amount), String(e.rate)),
    date: e.date,
    bill_no: e.bill_no ?? '',
    description: e.description ?? '',
  };
}

/** A field change; the total follows the amount and the rate. */
export function withField(f: ExpenseForm, key: keyof ExpenseForm, value: string): ExpenseForm {
  const next = { ...f, [key]: value };
  return key === 'amount' || key === 'rate' ? { ...next, total: formTotal(next.amount, next.rate) } : next;
}

/** The chosen currency's present rate, when it is in the list; the form as it is otherwise. */
export function withCurrencyRate(f: ExpenseForm, currencies: Pick<Currency, 'name' | 'rate'>[]): ExpenseForm {
  const chosen = f.currency ? currencies.find((c) => c.name === f.currency) : undefined;
  if (!chosen || String(chosen.rate) === f.rate) return f;
  return withField(f, 'rate', String(chosen.rate));
}

export function checkExpenseForm(f: ExpenseForm): string | null {
  if (!f.expense_type_id) return 'انتخاب نوع مصارف الزامی است';
  if (!f.amount || decimalOf(f.amount) <= 0) return 'مقدار الزامی است';
  if (!f.currency) return 'انتخاب ارز الزامی است';
  if (!f.date) return 'تاریخ الزامی است';
  return null;
}

/** The wrapper's arguments after the id: the total unrounded, no account as null. */
export function expenseValuesOf(f: ExpenseForm) {
  const amount = decimalOf(f.amount);
  const rate = rateOf(f.rate);
  return [
    wholeOf(f.expense_type_id),
    f.account_id ? wholeOf(f.account_id) : null,
    amount,
    f.currency,
    rate,
    amount * rate,
    f.date,
    f.bill_no,
    f.description,
  ] as const;
}

/** The command's own text when it has one (the insufficient-balance refusal among them). */
export const failureText = (err: unknown, fallback: string) => (typeof err === 'string' && err ? err : fallback);
