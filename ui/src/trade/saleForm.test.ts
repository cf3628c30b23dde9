import { describe, expect, it } from 'vitest';
import type { SaleRequest } from '../commands/sales';
import { emptySaleForm, newItem, newServiceItem, saleRequestOf, type SaleForm } from './saleForm';

const filled: SaleForm = {
  ...emptySaleForm(null),
  customer_id: 4,
  date: '2024-05-01',
  currency_id: '2',
  exchange_rate: 70,
  notes: 'n',
  order_discount_type: 'percent',
  order_discount_value: 10,
  additional_costs: [{ name: 'delivery', amount: 5 }],
  items: [{ ...newItem(), product_id: 1, unit_id: 2, per_price: 10, amount: 3, purchase_item_id: 7 }],
  service_items: [{ ...newServiceItem(), service_id: 3, name: 'Fit', price: 12, discount_type: 'fixed', discount_value: 1 }],
};

describe('sale form request', () => {
  it('sends the header by key and the lines and costs as rows', () => {
    expect(saleRequestOf(filled, 25)).toEqual({
      customerId: 4,
      date: '2024-05-01',
      notes: 'n',
      currencyId: 2,
      exchangeRate: 70,
      paidAmount: 25,
      additionalCosts: [['delivery', 5]],
      items: [[1, 2, 10, 3, 7, 'retail', null, 0]],
      serviceItems: [[3, 'Fit', 12, 1, 'fixed', 1]],
      orderDiscountType: 'percent',
      orderDiscountValue: 10,
    });
  });

  it.each<[string, Partial<SaleForm>, Partial<SaleRequest>]>([
    ['no notes and no currency are null', { notes: '', currency_id: '' }, { notes: null, currencyId: null }],
    ['a rate of 0 is 1', { exchange_rate: 0 }, { exchangeRate: 1 }],
    ['a discount kind with no value is none', { order_discount_value: 0 }, { orderDiscountType: null, orderDiscountValue: 0 }],
    ['no discount kind is none', { order_discount_type: '' }, { orderDiscountType: null, orderDiscountValue: 10 }],
    ['a cost that does not read as a number is 0', { additional_costs: [{ name: 'x', amount: 'abc' as never }] }, { additionalCosts: [['x', 0]] }],
  ])('%s', (_, over, expected) => {
    expect(saleRequestOf({ ...filled, ...over }, 0)).toMatchObject(expected);
  });
});
