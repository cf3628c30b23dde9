// The sale and purchase reads and payment writes that the party pages and statements use, with
// the shapes of their answers. The sales and purchases screens bring their own full sets.
import { invoke } from '../commands/invoke';
import { valueOrNull } from '../commands/args';
import { pagedList } from '../commands/lists';

export interface SaleDoc {
  id: number;
  customer_id: number;
  date: string;
  currency_id: number | null;
  exchange_rate: number;
  total_amount: number;
  paid_amount: number;
}

export interface PurchaseDoc {
  id: number;
  supplier_id: number;
  date: string;
  currency_id: number | null;
  total_amount: number;
}

export interface SalePayment {
  id: number;
  sale_id: number;
  amount: number;
  date: string;
}

export interface PurchasePayment {
  id: number;
  purchase_id: number;
  amount: number;
  currency: string;
  rate: number;
  total: number;
  date: string;
  notes: string | null;
}

export interface DocItem {
  id: number;
  product_id: number;
  unit_id: number;
  per_price: number;
  amount: number;
  total: number;
}

export interface ServiceItem {
  id: number;
  name: string;
  price: number;
  quantity: number;
  total: number;
}

export interface AdditionalCost {
  id: number;
  name: string;
  amount: number;
}

export const getSaleDocs = pagedList<SaleDoc>('get_sales', 'date');
export const getPurchaseDocs = pagedList<PurchaseDoc>('get_purchases', 'date');

/** `get_sale` answers [sale, items, service items]. */
export async function getSale(id: number) {
  const [sale, items, service_items] = await invoke<[SaleDoc, DocItem[], ServiceItem[]]>('get_sale', { id });
  return { sale, items, service_items };
}

/** `get_purchase` answers [purchase, items]. */
export async function getPurchase(id: number) {
  const [purchase, items] = await invoke<[PurchaseDoc, DocItem[]]>('get_purchase', { id });
  return { purchase, items };
}

export const getSalePayments = (saleId: number) => invoke<SalePayment[]>('get_sale_payments', { saleId });
export const getSaleAdditionalCosts = (saleId: number) => invoke<AdditionalCost[]>('get_sale_additional_costs', { saleId });
export const getPurchasePaymentsByPurchase = (purchaseId: number) =>
  invoke<PurchasePayment[]>('get_purchase_payments_by_purchase', { purchaseId });
export const getPurchaseAdditionalCosts = (purchaseId: number) =>
  invoke<AdditionalCost[]>('get_purchase_additional_costs', { purchaseId });

export const createSalePayment = (
  saleId: number,
  accountId: number | null,
  currencyId: number | null,
  exchangeRate: number,
  amount: number,
  date: string,
) => invoke<SalePayment>('create_sale_payment', { saleId, accountId, currencyId, exchangeRate, amount, date });
export const deleteSalePayment = (id: number) => invoke<string>('delete_sale_payment', { id });

export const createPurchasePayment = (
  purchaseId: number,
  accountId: number | null,
  amount: number,
  currency: string,
  rate: number,
  date: string,
  notes: string | null,
) => invoke<PurchasePayment>('create_purchase_payment', { purchaseId, accountId, amount, currency, rate, date, notes: valueOrNull(notes) });
export const deletePurchasePayment = (id: number) => invoke<string>('delete_purchase_payment', { id });
