import { describe, expect, it } from 'vitest';
import type { Product, Unit } from '../commands/types';
import type { ProductBatch } from '../commands/sales';
import {
  computeItemTotal,
  computeLineDiscount,
  computeOrderDiscount,
  computeSaleTotal,
  computeServiceTotal,
  computeSubtotal,
  exceedsStock,
  getAvailableStock,
  type FormItem,
} from './saleMath';

const item = (fields: Partial<FormItem>): FormItem => ({
  product_id: 1,
  unit_id: 1,
  per_price: 0,
  amount: 0,
  purchase_item_id: null,
  sale_type: 'retail',
  discount_type: null,
  discount_value: 0,
  ...fields,
});

const unit = (id: number, name: string, ratio: number) => ({ id, name, ratio }) as Unit;
const units = [unit(1, 'عدد', 1), unit(2, 'جعبه', 12)];
const product = (stock: number | null, unitName: string | null) => ({ id: 1, stock_quantity: stock, unit: unitName }) as Product;
const batch = { purchase_item_id: 7, remaining_quantity: 2, per_unit: 12 } as ProductBatch;

describe('the preview figures', () => {
  it.each([
    ['percent 10 of 9.99', 3.33, 3, 'percent', 10, 8.99],
    ['fixed over the gross', 5, 2, 'fixed', 50, 0],
    ['percent over 100', 5, 2, 'percent', 150, 0],
    ['a kind in capitals', 5, 2, 'Percent', 10, 10],
    ['a negative half rounds up, unlike the stored figure', -0.125, 1, null, 0, -0.12],
  ])('%s', (_, per_price, amount, discount_type, discount_value, total) => {
    expect(computeItemTotal(item({ per_price, amount, discount_type, discount_value }))).toBe(total);
  });

  it('gives no discount without a gross, a type or a value', () => {
    expect(computeLineDiscount(0, 'fixed', 5)).toBe(0);
    expect(computeLineDiscount(-3, 'percent', 5)).toBe(0);
    expect(computeLineDiscount(10, null, 5)).toBe(0);
    expect(computeLineDiscount(10, 'fixed', null)).toBe(0);
    expect(computeLineDiscount(10, 'fixed', -2)).toBe(-2); // the preview does not floor a fixed value
  });

  it('adds lines, services, the order discount and the costs', () => {
    const items = [item({ per_price: 19.99, amount: 3, discount_type: 'percent', discount_value: 15 }), item({ per_price: 11, amount: 1 })];
    const services = [{ service_id: 1, name: 'Fitting', price: 12, quantity: 1.5, discount_type: 'fixed', discount_value: 1.25 }];
    expect(computeServiceTotal(services[0])).toBe(16.75);
    const subtotal = computeSubtotal(items, services);
    expect(subtotal).toBe(78.72);
    expect(computeOrderDiscount(subtotal, 'percent', 10)).toBe(7.87);
    expect(computeOrderDiscount(subtotal, 'percent', 150)).toBe(78.72);
    expect(computeOrderDiscount(subtotal, 'fixed', 100)).toBe(78.72);
    expect(computeOrderDiscount(subtotal, 'percent', 0)).toBe(0);
    expect(computeOrderDiscount(subtotal, '', 10)).toBe(0);
    expect(computeSaleTotal(subtotal, 7.87, [{ name: 'a', amount: 3.333 }, { name: 'b', amount: 1.111 }, { name: 'c', amount: Number.NaN }])).toBe(75.29);
  });
});

describe('the stock a line may sell', () => {
  const batches = { 1: [batch] };
  it.each([
    ['retail on a batch of 2 boxes of 12', 'retail', 24, 24.5],
    ['wholesale on the same batch', 'wholesale', 2, 3],
  ])('%s', (_, sale_type, limit, over) => {
    // The line's unit plays no part on a batch.
    const line = item({ purchase_item_id: 7, sale_type, unit_id: 2 });
    expect(getAvailableStock(line, [], units, batches)).toEqual({ base: limit, inLineUnit: limit, fromBatch: true });
    expect(exceedsStock({ ...line, amount: limit }, [], units, batches)).toBe(false);
    expect(exceedsStock({ ...line, amount: over }, [], units, batches)).toBe(true);
  });

  it('falls back to the product stock, in the line unit', () => {
    const products = [product(5, 'جعبه')];
    const line = item({ unit_id: 1, purchase_item_id: 99 }); // a batch that is not loaded
    expect(getAvailableStock(line, products, units, batches)).toEqual({ base: 60, inLineUnit: 60, fromBatch: false });
    expect(exceedsStock({ ...line, amount: 60 }, products, units, batches)).toBe(false);
    expect(exceedsStock({ ...line, amount: 61 }, products, units, batches)).toBe(true);
    expect(getAvailableStock({ ...line, unit_id: 2 }, products, units, batches)?.inLineUnit).toBe(5);
    expect(exceedsStock({ ...line, unit_id: 2, amount: 6 }, products, units, batches)).toBe(true);
  });

  it('does not check a product with no known stock', () => {
    expect(getAvailableStock(item({ amount: 1e9 }), [product(null, null)], units, {})).toBeNull();
    expect(exceedsStock(item({ amount: 1e9 }), [], units, {})).toBe(false);
  });
});
