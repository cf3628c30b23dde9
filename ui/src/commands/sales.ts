// Sales, their lines and payments, discount codes and the stock by batch.
import { invoke } from './invoke';

export interface Sale {
  id: number;
  customer_id: number;
  date: string;
  notes: string | null;
  currency_id: number | null;
  exchange_rate: number;
  total_amount: number;
  base_amount: number;
  paid_amount: number;
  additional_cost: number;
  order_discount_type: string | null;
  order_discount_value: number;
  order_discount_amount: number;
  discount_code_id: number | null;
  created_at: string;
  updated_at: string;
}

export interface SaleItem {
  id: number;
  sale_id: number;
  product_id: number;
  unit_id: number;
  per_price: number;
  amount: number;
  total: number;
  purchase_item_id: number | null;
  sale_type: string | null;
  discount_type: string | null;
  discount_value: number;
  created_at: string;
}

export interface SaleServiceItem {
  id: number;
  sale_id: number;
  service_id: number;
  name: string;
  price: number;
  quantity: number;
  total: number;
  discount_type: string | null;
  discount_value: number;
  created_at: string;
}

export interface SalePayment {
  id: number;
  sale_id: number;
  account_id: number | null;
  currency_id: number | null;
  exchange_rate: number;
  amount: number;
  base_amount: number;
  date: string;
  created_at: string;
}

export interface SaleAdditionalCost {
  id: number;
  sale_id: number;
  name: string;
  amount: number;
  created_at: string;
}

export interface SaleDetail {
  sale: Sale;
  items: SaleItem[];
  service_items: SaleServiceItem[];
}

export interface ProductBatch {
  purchase_item_id: number;
  purchase_id: number;
  batch_number: string | null;
  purchase_date: string;
  expiry_date: string | null;
  per_price: number;
  per_unit: number | null;
  wholesale_price: number | null;
  retail_price: number | null;
  amount: number;
  unit_id: number;
  remaining_quantity: number;
}

export interface StockByBatch {
  product_id: number;
  product_name: string;
  purchase_item_id: number;
  purchase_id: number;
  batch_number: string | null;
  purchase_date: string;
  expiry_date: string | null;
  unit_name: string;
  amount: number;
  remaining_quantity: number;
  per_price: number;
  total_purchase_cost: number;
  cost_price: number;
  retail_price: number | null;
  wholesale_price: number | null;
  stock_value: number;
  potential_revenue_retail: number;
  potential_profit: number;
  margin_percent: number;
}

export interface DiscountCode {
  id: number;
  code: string;
  type: string;
  value: number;
  min_purchase: number;
  valid_from: string | null;
  valid_to: string | null;
  max_uses: number | null;
  use_count: number;
  created_at: string;
}

export interface DiscountCodeInput {
  code: string;
  type: string;
  value: number;
  min_purchase: number;
  valid_from?: string | null;
  valid_to?: string | null;
  max_uses?: number | null;
}

/** A product line as the sale form holds it. */
export interface SaleLineInput {
  product_id: number;
  unit_id: number;
  per_price: number;
  amount: number;
  purchase_item_id?: number | null;
  sale_type?: string | null;
  discount_type?: string | null;
  discount_value?: number | null;
}

export interface ServiceLineInput {
  service_id: number;
  name: string;
  price: number;
  quantity: number;
  discount_type?: string | null;
  discount_value?: number | null;
}

export interface CostInput {
  name: string;
  amount: number;
}

const missing = <T,>(value: T | null | undefined): T | null => (value === undefined ? null : value);
const discountKind = (kind: string | null | undefined) => (kind === 'percent' || kind === 'fixed' ? kind : null);

export type CostRow = [name: string, amount: number];
export type SaleItemRow = [
  productId: number,
  unitId: number,
  perPrice: number,
  amount: number,
  purchaseItemId: number | null,
  saleType: string | null,
  discountType: 'percent' | 'fixed' | null,
  discountValue: number,
];
export type ServiceItemRow = [
  serviceId: number,
  name: string,
  price: number,
  quantity: number,
  discountType: 'percent' | 'fixed' | null,
  discountValue: number,
];

export const costRow = (cost: CostInput): CostRow => [cost.name, cost.amount];

export const saleItemRow = (line: SaleLineInput): SaleItemRow => [
  line.product_id,
  line.unit_id,
  line.per_price,
  line.amount,
  missing(line.purchase_item_id),
  missing(line.sale_type),
  discountKind(line.discount_type),
  line.discount_value ?? 0,
];

export const serviceItemRow = (line: ServiceLineInput): ServiceItemRow => [
  line.service_id,
  line.name,
  line.price,
  line.quantity,
  discountKind(line.discount_type),
  line.discount_value ?? 0,
];

/** What create_sale and update_sale take: the header, and the lines and costs as positional rows. */
export type SaleRequest = {
  customerId: number;
  date: string;
  notes: string | null;
  currencyId: number | null;
  exchangeRate: number;
  paidAmount: number;
  additionalCosts: CostRow[];
  items: SaleItemRow[];
  serviceItems: ServiceItemRow[];
  orderDiscountType: string | null;
  orderDiscountValue: number;
};

export const createSale = (request: SaleRequest) => invoke<Sale>('create_sale', request);
export const updateSale = (id: number, request: SaleRequest) => invoke<Sale>('update_sale', { id, ...request });
export const deleteSale = (id: number) => invoke<string>('delete_sale', { id });

export async function getSale(id: number): Promise<SaleDetail> {
  const [sale, items, service_items] = await invoke<[Sale, SaleItem[], SaleServiceItem[]]>('get_sale', { id });
  return { sale, items, service_items };
}

export const getSaleAdditionalCosts = (saleId: number) => invoke<SaleAdditionalCost[]>('get_sale_additional_costs', { saleId });
export const getProductBatches = (productId: number) => invoke<ProductBatch[]>('get_product_batches', { productId });

export const getSalePayments = (saleId: number) => invoke<SalePayment[]>('get_sale_payments', { saleId });
export const createSalePayment = (
  saleId: number,
  accountId: number | null,
  currencyId: number | null,
  exchangeRate: number,
  amount: number,
  date: string,
) => invoke<SalePayment>('create_sale_payment', { saleId, accountId, currencyId, exchangeRate, amount, date });
export const deleteSalePayment = (id: number) => invoke<string>('delete_sale_payment', { id });

export const getStockByBatches = () => invoke<StockByBatch[]>('get_stock_by_batches');

/** The order discount a code gives for this subtotal: its type and value. */
export const validateDiscountCode = (code: string, subtotal: number) =>
  invoke<[string, number]>('validate_discount_code', { code, subtotal });

const codePayload = (input: DiscountCodeInput) => ({
  code: input.code.trim().toUpperCase(),
  type: input.type,
  value: input.value,
  min_purchase: input.min_purchase,
  valid_from: missing(input.valid_from),
  valid_to: missing(input.valid_to),
  max_uses: missing(input.max_uses),
});

export const getDiscountCodes = () => invoke<DiscountCode[]>('get_discount_codes', { search: null });
export const createDiscountCode = (input: DiscountCodeInput) =>
  invoke<DiscountCode>('create_discount_code', { payload: codePayload(input) });
export const updateDiscountCode = (id: number, input: DiscountCodeInput) =>
  invoke<DiscountCode>('update_discount_code', { id, payload: codePayload(input) });
export const deleteDiscountCode = (id: number) => invoke<string>('delete_discount_code', { id });
