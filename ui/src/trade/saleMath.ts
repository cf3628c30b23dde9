// The sale form's own preview of a sale's figures, and the stock a line may draw
// on. The stored figures are the native side's; the answers carry them.
import type { Product, Unit } from '../commands/types';
import type { ProductBatch } from '../commands/sales';
import { numberOr0 } from '../kit/numberText';

export interface FormItem {
  product_id: number;
  unit_id: number;
  per_price: number;
  amount: number;
  purchase_item_id: number | null;
  sale_type: string;
  discount_type: string | null;
  discount_value: number;
}

export interface FormServiceItem {
  service_id: number;
  name: string;
  price: number;
  quantity: number;
  discount_type: string | null;
  discount_value: number;
}

export interface FormCost {
  name: string;
  amount: number;
}

/** To the nearest hundredth, halves up. */
export const round2 = (x: number) => Math.round(x * 100) / 100;

export function computeLineDiscount(gross: number, type: string | null | undefined, value: unknown): number {
  if (gross <= 0 || !type || value === undefined || value === null) return 0;
  const v = numberOr0(value);
  if (type === 'percent') return round2((gross * Math.min(100, Math.max(0, v))) / 100);
  if (type === 'fixed') return round2(Math.min(v, gross));
  return 0;
}

export const computeItemTotal = (line: FormItem) => {
  const gross = line.per_price * line.amount;
  return round2(gross - computeLineDiscount(gross, line.discount_type, line.discount_value));
};

export const computeServiceTotal = (line: FormServiceItem) => {
  const gross = line.price * line.quantity;
  return round2(gross - computeLineDiscount(gross, line.discount_type, line.discount_value));
};

export const computeSubtotal = (items: FormItem[], services: FormServiceItem[]) =>
  round2(items.reduce((sum, line) => sum + computeItemTotal(line), 0) + services.reduce((sum, line) => sum + computeServiceTotal(line), 0));

export function computeOrderDiscount(subtotal: number, type: string | null | undefined, value: unknown): number {
  const v = numberOr0(value);
  if (!type || v <= 0) return 0;
  if (type === 'percent') return round2((subtotal * Math.min(100, v)) / 100);
  if (type === 'fixed') return round2(Math.min(v, subtotal));
  return 0;
}

export const computeSaleTotal = (subtotal: number, orderDiscount: number, costs: FormCost[]) =>
  round2(subtotal - orderDiscount + costs.reduce((sum, cost) => sum + (numberOr0(cost.amount) || 0), 0));

/** A loaded unit's ratio; 1 when the unit is not loaded or has none. */
export function unitRatioOf(units: Unit[], unitId: number): number {
  const unit = units.find((u) => u.id === unitId);
  return unit?.ratio ?? 1;
}

export interface AvailableStock {
  base: number;
  inLineUnit: number;
  /** True when the figures are the chosen batch's. */
  fromBatch: boolean;
}

function chosenBatch(line: FormItem, batches: Record<number, ProductBatch[]>): ProductBatch | undefined {
  if (!line.product_id || line.purchase_item_id === null) return undefined;
  return batches[line.product_id]?.find((b) => b.purchase_item_id === line.purchase_item_id);
}

/** What a line may sell: its batch's remainder, else the product's stock, else nothing (no check). */
export function getAvailableStock(line: FormItem, products: Product[], units: Unit[], batches: Record<number, ProductBatch[]>): AvailableStock | null {
  const batch = chosenBatch(line, batches);
  if (batch) {
    const left = line.sale_type === 'wholesale' ? batch.remaining_quantity : batch.remaining_quantity * (batch.per_unit ?? 1);
    return { base: left, inLineUnit: left, fromBatch: true };
  }
  const product = products.find((p) => p.id === line.product_id);
  if (!product || product.stock_quantity === null || product.stock_quantity === undefined) return null;
  const productUnit = units.find((u) => u.name === product.unit);
  const base = product.stock_quantity * (productUnit?.ratio ?? 1);
  const lineRatio = unitRatioOf(units, line.unit_id);
  return { base, inLineUnit: lineRatio > 0 ? base / lineRatio : product.stock_quantity, fromBatch: false };
}

export function exceedsStock(line: FormItem, products: Product[], units: Unit[], batches: Record<number, ProductBatch[]>): boolean {
  const stock = getAvailableStock(line, products, units, batches);
  if (!stock) return false;
  if (stock.fromBatch) return line.amount > stock.base;
  return line.amount * unitRatioOf(units, line.unit_id) > stock.base;
}
