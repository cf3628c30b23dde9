import { afterEach, describe, expect, it, vi } from 'vitest';
import * as purchases from './purchases';
import { fakeBridge } from './testBridge';

afterEach(() => vi.unstubAllGlobals());

const line = { product_id: 3, unit_id: 1, per_price: 20, amount: 5 };
const fullLine = { ...line, per_unit: 0, cost_price: 18, wholesale_price: 0, retail_price: 25, expiry_date: '' };
const costs = [{ name: 'حمل', amount: 5 }];

describe('purchase wrappers', () => {
  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>]>([
    [
      'a purchase; a line missing its five optional values sends them as null',
      () =>
        purchases.createPurchase({
          supplierId: 2,
          date: '2024-05-01',
          notes: null,
          currencyId: null,
          additionalCosts: costs.map(purchases.purchaseCostRow),
          items: [line].map(purchases.purchaseItemRow),
        }),
      'create_purchase',
      {
        supplierId: 2,
        date: '2024-05-01',
        notes: null,
        currencyId: null,
        additionalCosts: [['حمل', 5]],
        items: [[3, 1, 20, 5, null, null, null, null, null]],
      },
    ],
    [
      'an update keeps a 0 and an empty expiry that were given, and sends every value in row order',
      () =>
        purchases.updatePurchase(9, {
          supplierId: 2,
          date: '2024-05-01',
          notes: 'n',
          currencyId: 1,
          additionalCosts: [],
          items: [fullLine, { ...line, per_unit: null, expiry_date: undefined }].map(purchases.purchaseItemRow),
        }),
      'update_purchase',
      {
        id: 9,
        supplierId: 2,
        date: '2024-05-01',
        notes: 'n',
        currencyId: 1,
        additionalCosts: [],
        items: [
          [3, 1, 20, 5, 0, 18, 0, 25, ''],
          [3, 1, 20, 5, null, null, null, null, null],
        ],
      },
    ],
    ['delete purchase', () => purchases.deletePurchase(9), 'delete_purchase', { id: 9 }],
    ['costs of a purchase', () => purchases.getPurchaseAdditionalCosts(9), 'get_purchase_additional_costs', { purchaseId: 9 }],
    ['payments of a purchase', () => purchases.getPurchasePaymentsByPurchase(9), 'get_purchase_payments_by_purchase', { purchaseId: 9 }],
    [
      'payment list from page 1 of 10, newest date first',
      () => purchases.getPurchasePayments(),
      'get_purchase_payments',
      { page: 1, perPage: 10, search: null, sortBy: 'date', sortOrder: 'desc' },
    ],
    [
      'a payment from no account, with empty notes',
      () => purchases.createPurchasePayment(9, null, 100, 'دالر', 70, '2024-05-02', ''),
      'create_purchase_payment',
      { purchaseId: 9, accountId: null, amount: 100, currency: 'دالر', rate: 70, date: '2024-05-02', notes: null },
    ],
    [
      'a payment update names neither purchase nor account',
      () => purchases.updatePurchasePayment(4, 50, 'افغانی', 1, '2024-05-03', 'part'),
      'update_purchase_payment',
      { id: 4, amount: 50, currency: 'افغانی', rate: 1, date: '2024-05-03', notes: 'part' },
    ],
    ['delete payment', () => purchases.deletePurchasePayment(4), 'delete_purchase_payment', { id: 4 }],
  ])('%s', async (_, call, cmd, args) => {
    const calls = fakeBridge(() => ({ ok: null }));
    await call();
    expect(calls).toEqual([{ cmd, args }]);
  });

  it('reads a purchase as {purchase, items}', async () => {
    const header = { id: 9, total_amount: 100 };
    const items = [{ id: 1, purchase_id: 9 }];
    const calls = fakeBridge(() => JSON.stringify({ ok: [header, items] }));
    expect(await purchases.getPurchase(9)).toEqual({ purchase: header, items });
    expect(calls).toEqual([{ cmd: 'get_purchase', args: { id: 9 } }]);
  });
});
