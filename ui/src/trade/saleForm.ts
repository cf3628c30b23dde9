// The sale form's values, how a stored sale fills them, and what they send.
import type { Currency } from '../commands/money';
import { costRow, saleItemRow, serviceItemRow, type ProductBatch, type SaleAdditionalCost, type SaleDetail, type SaleRequest } from '../commands/sales';
import { todayStoredDate } from '../kit/dates';
import { rateOf } from '../kit/rateText';
import type { FormCost, FormItem, FormServiceItem } from './saleMath';

export interface SaleForm {
  customer_id: number;
  date: string;
  currency_id: string;
  exchange_rate: number;
  notes: string;
  paid_amount: number;
  order_discount_type: string;
  order_discount_value: number;
  additional_costs: FormCost[];
  items: FormItem[];
  service_items: FormServiceItem[];
}

export interface InitialPayment {
  amount: string;
  currency_id: string;
  exchange_rate: number;
  account_id: string;
  date: string;
  notes: string;
}

/** A sale loaded for editing: its detail, additional costs and its products' batches. */
export interface EditedSale {
  detail: SaleDetail;
  costs: SaleAdditionalCost[];
  batches: Record<number, ProductBatch[]>;
}

export const newItem = (): FormItem => ({
  product_id: 0,
  unit_id: 0,
  per_price: 0,
  amount: 0,
  purchase_item_id: null,
  sale_type: 'retail',
  discount_type: null,
  discount_value: 0,
});

export const newServiceItem = (): FormServiceItem => ({ service_id: 0, name: '', price: 0, quantity: 1, discount_type: null, discount_value: 0 });

export const emptySaleForm = (base: Currency | null): SaleForm => ({
  customer_id: 0,
  date: todayStoredDate(),
  currency_id: base ? String(base.id) : '',
  exchange_rate: 1,
  notes: '',
  paid_amount: 0,
  order_discount_type: '',
  order_discount_value: 0,
  additional_costs: [],
  items: [],
  service_items: [],
});

export const emptyInitialPayment = (base: Currency | null): InitialPayment => ({
  amount: '',
  currency_id: base ? String(base.id) : '',
  exchange_rate: base?.rate || 1,
  account_id: '',
  date: todayStoredDate(),
  notes: '',
});

export function saleFormOf({ detail, costs }: EditedSale, base: Currency | null): SaleForm {
  const { sale } = detail;
  return {
    customer_id: sale.customer_id,
    date: sale.date,
    currency_id: sale.currency_id ? String(sale.currency_id) : base ? String(base.id) : '',
    exchange_rate: sale.exchange_rate || 1,
    notes: sale.notes ?? '',
    paid_amount: sale.paid_amount,
    order_discount_type: sale.order_discount_type ?? '',
    order_discount_value: sale.order_discount_value ?? 0,
    additional_costs: costs.map((c) => ({ name: c.name, amount: c.amount })),
    items: detail.items.map((i) => ({
      product_id: i.product_id,
      unit_id: i.unit_id,
      per_price: i.per_price,
      amount: i.amount,
      purchase_item_id: i.purchase_item_id ?? null,
      sale_type: i.sale_type || 'retail',
      discount_type: i.discount_type,
      discount_value: i.discount_value ?? 0,
    })),
    service_items: detail.service_items.map((s) => ({
      service_id: s.service_id,
      name: s.name,
      price: s.price,
      quantity: s.quantity,
      discount_type: s.discount_type,
      discount_value: s.discount_value ?? 0,
    })),
  };
}

/** A number field's value: `fallback` when it does not read as a number. */
export const numberOf = (text: string, fallback = 0) => {
  const n = parseFloat(text);
  return Number.isFinite(n) ? n : fallback;
};

export { rateOf };

/** A batch's price for the sale type, its purchase price when that is 0 or missing. */
export function batchPrice(batch: ProductBatch, saleType: string): number {
  const price = saleType === 'wholesale' ? batch.wholesale_price : batch.retail_price;
  return price ? price : batch.per_price;
}

/** The request the form sends, with the paid amount the save decided on. */
export function saleRequestOf(form: SaleForm, paidAmount: number): SaleRequest {
  const kind = form.order_discount_type && Number(form.order_discount_value) !== 0 ? form.order_discount_type : null;
  return {
    customerId: form.customer_id,
    date: form.date,
    notes: form.notes || null,
    currencyId: form.currency_id ? parseInt(form.currency_id, 10) : null,
    exchangeRate: rateOf(form.exchange_rate),
    paidAmount,
    additionalCosts: form.additional_costs.map((c) => costRow({ name: c.name, amount: Number(c.amount) || 0 })),
    items: form.items.map(saleItemRow),
    serviceItems: form.service_items.map(serviceItemRow),
    orderDiscountType: kind,
    orderDiscountValue: Number(form.order_discount_value) || 0,
  };
}
