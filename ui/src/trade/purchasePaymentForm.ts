// The supplier-balance page's payment dialog: its fields as text, the checks of a save and
// the wrapper's arguments.
import type { Party, Purchase, PurchasePayment } from '../commands/types';
import { formatPersianDate, todayStoredDate } from '../kit/dates';
import { decimalOf, formTotal, wholeOf } from '../kit/numberText';
import { rateOf } from '../kit/rateText';
import { nameById } from './purchaseFigures';

export interface PurchasePaymentForm {
  purchase_id: string;
  account_id: string;
  amount: string;
  currency: string;
  rate: string;
  total: string;
  date: string;
  notes: string;
}

export const emptyPurchasePaymentForm = (currency = '', now = new Date()): PurchasePaymentForm => ({
  purchase_id: '',
  account_id: '',
  amount: '',
  currency,
  rate: '1',
  total: '',
  date: todayStoredDate(now),
  notes: '',
});

export function purchasePaymentFormOf(p: PurchasePayment): PurchasePaymentForm {
  return {
    purchase_id: String(p.purchase_id),
    account_id: p.account_id === null ? '' : String(p.account_id),
    amount: String(p.amount),
    currency: p.currency,
    rate: String(p.rate),
    total: String(p.total),
    date: p.date,
    notes: p.notes ?? '',
  };
}

/** The total follows the amount and the rate (a rate of 0 or none counts 1). */
export function withPurchasePaymentField(f: PurchasePaymentForm, key: keyof PurchasePaymentForm, value: string): PurchasePaymentForm {
  const next = { ...f, [key]: value };
  return key === 'amount' || key === 'rate' ? { ...next, total: formTotal(next.amount, next.rate) } : next;
}

export function checkPurchasePaymentForm(f: PurchasePaymentForm): string | null {
  if (!f.purchase_id) return 'انتخاب خریداری الزامی است';
  if (!f.amount || decimalOf(f.amount) <= 0) return 'مقدار الزامی است';
  if (!f.currency) return 'انتخاب ارز الزامی است';
  if (!f.date) return 'تاریخ الزامی است';
  return null;
}

/** What a save sends; the form's total never: the command computes its own. */
export function purchasePaymentValuesOf(f: PurchasePaymentForm) {
  return {
    purchaseId: wholeOf(f.purchase_id),
    accountId: f.account_id ? wholeOf(f.account_id) : null,
    amount: decimalOf(f.amount),
    currency: f.currency,
    rate: rateOf(f.rate),
    date: f.date,
    notes: f.notes,
  };
}

/** "supplier - date" of a loaded purchase; "نامشخص" for one not loaded. */
export function purchaseLabel(purchases: Purchase[], suppliers: Party[], purchaseId: number): string {
  const purchase = purchases.find((p) => p.id === purchaseId);
  if (!purchase) return 'نامشخص';
  return `${nameById(suppliers, purchase.supplier_id, (s) => s.full_name)} - ${formatPersianDate(purchase.date)}`;
}
