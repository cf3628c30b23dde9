// The accounts page's two forms, held as text, and what their saves check and send.
import type { Account, Currency } from '../commands/money';
import { todayStoredDate } from '../kit/dates';
import { decimalOf, formTotal, wholeOf } from '../kit/numberText';
import { rateOf } from '../kit/rateText';

export type MoneyMode = 'deposit' | 'withdraw';

/** The account types offered, the chart's five. */
export { coaTypes as accountTypes } from './coaTree';

export interface AccountForm {
  name: string;
  currency_id: string;
  coa_category_id: string;
  account_code: string;
  account_type: string;
  initial_balance: string;
  is_active: boolean;
  notes: string;
}

export const emptyAccountForm = (): AccountForm => ({
  name: '',
  currency_id: '',
  coa_category_id: '',
  account_code: '',
  account_type: '',
  initial_balance: '',
  is_active: true,
  notes: '',
});

export const accountFormOf = (a: Account): AccountForm => ({
  name: a.name,
  currency_id: a.currency_id === null ? '' : String(a.currency_id),
  coa_category_id: a.coa_category_id === null ? '' : String(a.coa_category_id),
  account_code: a.account_code ?? '',
  account_type: a.account_type ?? '',
  initial_balance: String(a.initial_balance),
  is_active: a.is_active,
  notes: a.notes ?? '',
});

const idOrNull = (text: string) => (text === '' ? null : wholeOf(text));
const textOrNull = (text: string) => (text === '' ? null : text);

/** `create_account`'s values, the name untrimmed; an edit adds the active flag before the notes. */
export function accountValuesOf(f: AccountForm) {
  return [
    f.name,
    idOrNull(f.currency_id),
    idOrNull(f.coa_category_id),
    textOrNull(f.account_code),
    textOrNull(f.account_type),
    decimalOf(f.initial_balance),
    textOrNull(f.notes),
  ] as const;
}

export interface MoneyForm {
  amount: string;
  /** A currency's name, as the deposit and withdrawal commands take it. */
  currency: string;
  rate: string;
  total: string;
  date: string;
  is_full: boolean;
  notes: string;
}

/** A fresh money form: the first currency (the base one comes first), rate 1, today. */
export const newMoneyForm = (currencies: Pick<Currency, 'name'>[], now = new Date()): MoneyForm => ({
  amount: '',
  currency: currencies[0]?.name ?? '',
  rate: '1',
  total: '',
  date: todayStoredDate(now),
  is_full: false,
  notes: '',
});

/** A field change; while the form is not full, the total is amount × rate with two decimals. */
export function withMoneyField<K extends keyof MoneyForm>(f: MoneyForm, key: K, value: MoneyForm[K]): MoneyForm {
  const next = { ...f, [key]: value };
  if (next.is_full) return { ...next, amount: '', total: '' };
  return key === 'amount' || key === 'rate' || key === 'is_full' ? { ...next, total: formTotal(next.amount, next.rate) } : next;
}

export function checkMoneyForm(f: MoneyForm): string | null {
  if (!f.currency) return 'انتخاب ارز الزامی است';
  if (!f.is_full && !(decimalOf(f.amount) > 0)) return 'مقدار الزامی است';
  if (!f.date) return 'تاریخ الزامی است';
  return null;
}

/**
 * The deposit or withdrawal wrapper's values after the account id. A full deposit is
 * refused by the native side, so only a withdrawal can be full.
 */
export function moneyValuesOf(f: MoneyForm, mode: MoneyMode) {
  const full = mode === 'withdraw' && f.is_full;
  return [full ? 0 : decimalOf(f.amount), f.currency, rateOf(f.rate), f.date, full, textOrNull(f.notes)] as const;
}

/** The toast of a failed deposit or withdrawal: a lack of balance, in either language, is said as such. */
export function moneyFailure(err: unknown, mode: MoneyMode): string {
  const text = String(err);
  if (text.includes('Insufficient') || text.includes('موجودی')) return 'موجودی کافی نیست';
  return mode === 'deposit' ? 'خطا در واریز' : 'خطا در برداشت';
}

/** An account's currency, "نامشخص" when it has none or one the page does not know. */
export const accountCurrencyName = (currencies: Currency[], id: number | null) =>
  currencies.find((c) => c.id === id)?.name ?? 'نامشخص';

/** A per-currency balance's currency, "ارز " and its id when the page does not know it. */
export const balanceCurrencyName = (currencies: Currency[], id: number) =>
  currencies.find((c) => c.id === id)?.name ?? `ارز ${id}`;

/** Money figures in the web view's own grouping. */
export const formatMoney = (value: number) => value.toLocaleString();
