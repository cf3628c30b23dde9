// The figures the purchase screens show: what was paid and what is left, names by id, money texts.
import type { Purchase, PurchasePayment } from '../commands/types';
import { formatNumber } from '../kit/format';

export type PaymentsByPurchase = Record<number, PurchasePayment[]>;

/** The sum of the payments' totals (amount × rate), whatever their currencies. */
export const paidOf = (payments: Pick<PurchasePayment, 'total'>[] | undefined) => (payments ?? []).reduce((sum, p) => sum + p.total, 0);

export const remainingOf = (purchase: Pick<Purchase, 'total_amount'>, payments: Pick<PurchasePayment, 'total'>[] | undefined) =>
  purchase.total_amount - paidOf(payments);

/** Purchase figures are always labelled in the base currency. */
export const afghani = (value: number) => `${formatNumber(value)} افغانی`;

/** The name of an id in a loaded list, else "ID: " and the id. */
export function nameById<T extends { id: number }>(list: T[], id: number, name: (entry: T) => string): string {
  const found = list.find((entry) => entry.id === id);
  return found ? name(found) : `ID: ${id}`;
}

/** Fills the per-purchase payment map; a purchase whose payments cannot be read gets none. */
export async function paymentsOfEach(
  purchases: Pick<Purchase, 'id'>[],
  read: (purchaseId: number) => Promise<PurchasePayment[]>,
): Promise<PaymentsByPurchase> {
  const lists = await Promise.all(purchases.map((p) => read(p.id).catch(() => [] as PurchasePayment[])));
  return Object.fromEntries(purchases.map((p, n) => [p.id, lists[n]]));
}

/** The text in the purchase invoice's QR code, its keys in this order. */
export function purchaseQrText(purchase: Pick<Purchase, 'id' | 'date' | 'total_amount'>, supplierName: string): string {
  return JSON.stringify({
    type: 'purchase_invoice',
    id: purchase.id,
    date: purchase.date,
    supplier: supplierName,
    total: purchase.total_amount,
  });
}
