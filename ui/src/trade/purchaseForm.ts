// The purchase form's fields, held as the text typed, and what a save checks and sends.
import { purchaseCostRow, purchaseItemRow, type PurchaseDetail, type PurchaseRequest } from '../commands/purchases';
import type { PurchaseAdditionalCost, PurchaseItem } from '../commands/types';
import { todayStoredDate } from '../kit/dates';
import { decimalOf, wholeOf } from '../kit/numberText';

export interface PurchaseLineForm {
  product_id: number;
  unit_id: number;
  per_price: string;
  amount: string;
  per_unit: string;
  cost_price: string;
  wholesale_price: string;
  retail_price: string;
  expiry_date: string;
}

export interface PurchaseCostForm {
  name: string;
  amount: string;
}

export interface PurchaseForm {
  supplier_id: number;
  date: string;
  notes: string;
  currency_id: number;
  additional_costs: PurchaseCostForm[];
  items: PurchaseLineForm[];
}

/** A number field shows nothing for 0 or no value. */
export const numberText = (value: number | null | undefined) => (value ? String(value) : '');

export const emptyLine = (): PurchaseLineForm => ({
  product_id: 0,
  unit_id: 0,
  per_price: '',
  amount: '',
  per_unit: '',
  cost_price: '',
  wholesale_price: '',
  retail_price: '',
  expiry_date: '',
});

export const emptyCost = (): PurchaseCostForm => ({ name: '', amount: '' });

/** A new purchase is dated today in the local calendar, in the first currency. */
export const emptyPurchaseForm = (currencyId = 0, now = new Date()): PurchaseForm => ({
  supplier_id: 0,
  date: todayStoredDate(now),
  notes: '',
  currency_id: currencyId,
  additional_costs: [],
  items: [],
});

const lineFormOf = (line: PurchaseItem): PurchaseLineForm => ({
  product_id: line.product_id,
  unit_id: line.unit_id,
  per_price: numberText(line.per_price),
  amount: numberText(line.amount),
  per_unit: numberText(line.per_unit),
  cost_price: numberText(line.cost_price),
  wholesale_price: numberText(line.wholesale_price),
  retail_price: numberText(line.retail_price),
  expiry_date: line.expiry_date ?? '',
});

export function purchaseFormOf(detail: PurchaseDetail, costs: PurchaseAdditionalCost[]): PurchaseForm {
  const { purchase } = detail;
  return {
    supplier_id: purchase.supplier_id,
    date: purchase.date,
    notes: purchase.notes ?? '',
    currency_id: purchase.currency_id ?? 0,
    additional_costs: costs.map((c) => ({ name: c.name, amount: numberText(c.amount) })),
    items: detail.items.map(lineFormOf),
  };
}

export const lineTotal = (line: Pick<PurchaseLineForm, 'per_price' | 'amount'>) => decimalOf(line.per_price) * decimalOf(line.amount);

/** Lines plus additional costs: the rule of the stored total. */
export const purchaseFormTotal = (f: Pick<PurchaseForm, 'items' | 'additional_costs'>) =>
  f.items.reduce((sum, line) => sum + lineTotal(line), 0) + f.additional_costs.reduce((sum, c) => sum + decimalOf(c.amount), 0);

/** The wholesale price is asked for only for units of more than one piece. */
export const showsWholesale = (line: PurchaseLineForm) => decimalOf(line.per_unit) > 1;

/** The first failing check's text, in the order the user meets them. */
export function checkPurchaseForm(f: PurchaseForm): string | null {
  if (!f.supplier_id) return 'تمویل کننده الزامی است';
  if (!f.date) return 'تاریخ الزامی است';
  if (f.items.length === 0) return 'حداقل یک آیتم الزامی است';
  const incomplete = f.items.findIndex(
    (line) => !line.product_id || !line.unit_id || !(decimalOf(line.per_price) > 0) || !(decimalOf(line.amount) > 0),
  );
  if (incomplete >= 0) return `آیتم ${incomplete + 1} ناقص است`;
  return null;
}

// A blank optional field and a 0 are one to the form: both are sent as no value, so that a
// batch never stores 0 pieces a unit or a 0 retail price that nobody typed.
const optionalNumber = (text: string) => decimalOf(text) || null;

const lineRowOf = (line: PurchaseLineForm) =>
  purchaseItemRow({
    product_id: line.product_id,
    unit_id: line.unit_id,
    per_price: decimalOf(line.per_price),
    amount: decimalOf(line.amount),
    per_unit: optionalNumber(line.per_unit),
    cost_price: optionalNumber(line.cost_price),
    wholesale_price: optionalNumber(line.wholesale_price),
    retail_price: optionalNumber(line.retail_price),
    expiry_date: line.expiry_date.trim() || null,
  });

/** The request a save sends: no notes and no currency (0) as null. */
export const purchaseRequestOf = (f: PurchaseForm): PurchaseRequest => ({
  supplierId: f.supplier_id,
  date: f.date,
  notes: f.notes || null,
  currencyId: f.currency_id || null,
  additionalCosts: f.additional_costs.map((c) => purchaseCostRow({ name: c.name, amount: decimalOf(c.amount) })),
  items: f.items.map(lineRowOf),
});

// Payments, in the first-payment section and the payment dialog.

export interface PaymentForm {
  amount: string;
  currency: string;
  rate: string;
  account_id: string;
  date: string;
  notes: string;
  total: string;
}

/** amount × rate with two decimals; an unreadable amount counts 0, an unreadable rate 1. */
export const paymentTotal = (amount: string, rate: string) => (decimalOf(amount) * decimalOf(rate, 1)).toFixed(2);

export const emptyPaymentForm = (currency?: { name: string; rate: number }, rate?: string, now = new Date()): PaymentForm => ({
  amount: '',
  currency: currency?.name ?? '',
  rate: rate ?? (currency ? String(currency.rate) : '1'),
  account_id: '',
  date: todayStoredDate(now),
  notes: '',
  total: paymentTotal('', rate ?? '1'),
});

export function withPaymentField(f: PaymentForm, key: keyof PaymentForm, value: string): PaymentForm {
  const next = { ...f, [key]: value };
  return key === 'amount' || key === 'rate' ? { ...next, total: paymentTotal(next.amount, next.rate) } : next;
}

/** Choosing a currency takes its rate and forgets the account, which belongs to one currency. */
export function withPaymentCurrency(f: PaymentForm, currency: { name: string; rate: number } | undefined, name: string): PaymentForm {
  const next = { ...f, currency: name, account_id: '' };
  return currency ? withPaymentField(next, 'rate', String(currency.rate)) : next;
}

export type FirstPayment =
  | { kind: 'none' }
  | { kind: 'badAccount' }
  | { kind: 'pay'; accountId: number | null; amount: number; currency: string; rate: number; date: string; notes: string | null };

/** What the optional first payment of a new purchase records. */
export function firstPaymentOf(f: PaymentForm, now = new Date()): FirstPayment {
  const amount = decimalOf(f.amount);
  if (!(amount > 0) || !f.currency) return { kind: 'none' };
  const account = f.account_id.trim();
  if (account !== '' && Number.isNaN(parseInt(account, 10))) return { kind: 'badAccount' };
  return {
    kind: 'pay',
    accountId: account === '' ? null : wholeOf(account),
    amount,
    currency: f.currency.trim(),
    rate: decimalOf(f.rate, 1),
    date: f.date.trim() || todayStoredDate(now),
    notes: f.notes.trim() || null,
  };
}
