import { afterEach, describe, expect, it, vi } from 'vitest';
import * as sales from './sales';
import { fakeBridge } from './testBridge';

afterEach(() => vi.unstubAllGlobals());

const line = { product_id: 1, unit_id: 2, per_price: 10, amount: 3 };
const saleKeys = {
  customerId: 4,
  date: '2024-05-01',
  notes: null,
  currencyId: null,
  exchangeRate: 1,
  paidAmount: 0,
  additionalCosts: [['delivery', 5]],
  items: [
    [1, 2, 10, 3, null, null, null, 0],
    [1, 2, 10, 3, 7, 'retail', 'percent', 5],
    [1, 2, 10, 3, null, null, null, 2],
  ],
  serviceItems: [],
  orderDiscountType: null,
  orderDiscountValue: 0,
};

const request: sales.SaleRequest = { ...saleKeys, additionalCosts: [], items: [] };

describe('sale wrappers', () => {
  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>]>([
    [
      'a sale: rows by position, a discount kind other than percent or fixed as null, missing line values as null or 0',
      () =>
        sales.createSale({
          ...request,
          additionalCosts: [{ name: 'delivery', amount: 5 }].map(sales.costRow),
          items: [
            line,
            { ...line, purchase_item_id: 7, sale_type: 'retail', discount_type: 'percent', discount_value: 5 },
            { ...line, discount_type: 'Fixed', discount_value: 2 },
          ].map(sales.saleItemRow),
        }),
      'create_sale',
      saleKeys,
    ],
    [
      'an update sends the id first and the services as rows',
      () =>
        sales.updateSale(9, {
          ...request,
          notes: 'n',
          currencyId: 2,
          exchangeRate: 70,
          paidAmount: 10,
          serviceItems: [{ service_id: 3, name: 'Fit', price: 12, quantity: 1, discount_type: 'fixed' }].map(sales.serviceItemRow),
          orderDiscountType: 'fixed',
          orderDiscountValue: 5,
        }),
      'update_sale',
      {
        id: 9,
        ...saleKeys,
        notes: 'n',
        currencyId: 2,
        exchangeRate: 70,
        paidAmount: 10,
        additionalCosts: [],
        items: [],
        serviceItems: [[3, 'Fit', 12, 1, 'fixed', 0]],
        orderDiscountType: 'fixed',
        orderDiscountValue: 5,
      },
    ],
    ['codes list every code', () => sales.getDiscountCodes(), 'get_discount_codes', { search: null }],
    [
      'a code trimmed and upper-cased, missing dates and maximum as null',
      () => sales.createDiscountCode({ code: ' summer20 ', type: 'percent', value: 20, min_purchase: 0 }),
      'create_discount_code',
      { payload: { code: 'SUMMER20', type: 'percent', value: 20, min_purchase: 0, valid_from: null, valid_to: null, max_uses: null } },
    ],
    [
      'a payment sends its six keys unchanged',
      () => sales.createSalePayment(3, null, 2, 70, 100, '2024-05-02'),
      'create_sale_payment',
      { saleId: 3, accountId: null, currencyId: 2, exchangeRate: 70, amount: 100, date: '2024-05-02' },
    ],
    ['stock by batch', () => sales.getStockByBatches(), 'get_stock_by_batches', {}],
  ])('%s', async (_, call, cmd, args) => {
    const calls = fakeBridge(() => ({ ok: null }));
    await call();
    expect(calls).toEqual([{ cmd, args }]);
  });

  it('getSale names the three parts of the answer', async () => {
    fakeBridge(() => ({ ok: [{ id: 1 }, [{ id: 2 }], [{ id: 3 }]] }));
    expect(await sales.getSale(1)).toEqual({ sale: { id: 1 }, items: [{ id: 2 }], service_items: [{ id: 3 }] });
  });
});
