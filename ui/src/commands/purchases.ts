// Purchases, their lines and additional costs, and purchase payments.
import { invoke } from './invoke';
import { valueOrNull, valueUnlessMissing } from './args';
import { pagedList } from './lists';
import type { Purchase, PurchaseAdditionalCost, PurchaseItem, PurchasePayment } from './types';

type Opt<T> = T | null | undefined;

export interface PurchaseCostInput {
  name: string;
  amount: number;
}

/** A line as a form holds it; the five optional values may be missing. */
export interface PurchaseItemInput {
  product_id: number;
  unit_id: number;
  per_price: number;
  amount: number;
  per_unit?: Opt<number>;
  cost_price?: Opt<number>;
  wholesale_price?: Opt<number>;
  retail_price?: Opt<number>;
  expiry_date?: Opt<string>;
}

export type PurchaseCostRow = [string, number];
export type PurchaseItemRow = [
  number,
  number,
  number,
  number,
  number | null,
  number | null,
  number | null,
  number | null,
  string | null,
];

export const purchaseCostRow = (cost: PurchaseCostInput): PurchaseCostRow => [cost.name, cost.amount];

/** Only a missing optional value becomes null: a 0 or an empty text is sent as it is. */
export const purchaseItemRow = (line: PurchaseItemInput): PurchaseItemRow => [
  line.product_id,
  line.unit_id,
  line.per_price,
  line.amount,
  valueUnlessMissing(line.per_unit),
  valueUnlessMissing(line.cost_price),
  valueUnlessMissing(line.wholesale_price),
  valueUnlessMissing(line.retail_price),
  valueUnlessMissing(line.expiry_date),
];

/** What create_purchase and update_purchase take: the header, and the lines and costs as positional rows. */
export type PurchaseRequest = {
  supplierId: number;
  date: string;
  notes: string | null;
  currencyId: number | null;
  additionalCosts: PurchaseCostRow[];
  items: PurchaseItemRow[];
};

export const createPurchase = (request: PurchaseRequest) => invoke<Purchase>('create_purchase', request);

export const updatePurchase = (id: number, request: PurchaseRequest) =>
  invoke<Purchase>('update_purchase', { id, ...request });

export const deletePurchase = (id: number) => invoke<string>('delete_purchase', { id });

export interface PurchaseDetail {
  purchase: Purchase;
  items: PurchaseItem[];
}

/** The command answers [purchase, lines]; callers get them by name. */
export async function getPurchase(id: number): Promise<PurchaseDetail> {
  const [purchase, items] = await invoke<[Purchase, PurchaseItem[]]>('get_purchase', { id });
  return { purchase, items };
}

export const getPurchaseAdditionalCosts = (purchaseId: number) =>
  invoke<PurchaseAdditionalCost[]>('get_purchase_additional_costs', { purchaseId });

export const getPurchasePayments = pagedList<PurchasePayment>('get_purchase_payments', 'date');

export const getPurchasePaymentsByPurchase = (purchaseId: number) =>
  invoke<PurchasePayment[]>('get_purchase_payments_by_purchase', { purchaseId });

export const createPurchasePayment = (
  purchaseId: number,
  accountId: number | null,
  amount: number,
  currency: string,
  rate: number,
  date: string,
  notes?: Opt<string>,
) =>
  invoke<PurchasePayment>('create_purchase_payment', {
    purchaseId,
    accountId,
    amount,
    currency,
    rate,
    date,
    notes: valueOrNull(notes),
  });

export const updatePurchasePayment = (
  id: number,
  amount: number,
  currency: string,
  rate: number,
  date: string,
  notes?: Opt<string>,
) => invoke<PurchasePayment>('update_purchase_payment', { id, amount, currency, rate, date, notes: valueOrNull(notes) });

export const deletePurchasePayment = (id: number) => invoke<string>('delete_purchase_payment', { id });
