import { afterEach, expect, test, vi } from 'vitest';
import { fakeBridge, type Call } from '../commands/testBridge';
import { customerKind, listPaidOf, supplierKind } from './partyKinds';
import { loadStatement } from './statementLoad';

afterEach(() => vi.unstubAllGlobals());

const page = (items: unknown[]) => ({ items, total: items.length, page: 1, per_page: 10000, total_pages: 1 });
const party = (id: number) => ({ id, full_name: `p${id}`, phone: '1', address: 'a', email: null, notes: null, created_at: '', updated_at: '' });
const sale = (id: number, customer_id: number) => ({ id, customer_id, date: '2025-01-01', currency_id: 1, exchange_rate: 1, total_amount: 1000, paid_amount: 0 });

// Sales 1 and 2 are customer 5's, sale 3 another's; sale 2's payments cannot be read.
function answer({ cmd, args }: Call): string {
  const ok = (value: unknown) => JSON.stringify({ ok: value });
  switch (cmd) {
    case 'get_customers':
      return ok(page([party(6), party(5)]));
    case 'get_sales':
      return ok(page([sale(3, 6), sale(2, 5), sale(1, 5)]));
    case 'get_products':
      return ok(page([]));
    case 'get_units':
      return ok([]);
    case 'get_sale_payments':
      return args.saleId === 2 ? JSON.stringify({ err: 'Lock error' }) : ok([{ id: 9, sale_id: 1, amount: 300, date: '2025-01-02' }]);
    case 'get_sale':
      return ok([sale(args.id as number, 5), [{ id: 1, product_id: 1, unit_id: 1, per_price: 1, amount: 1, total: 1 }], []]);
    case 'get_sale_additional_costs':
      return ok([{ id: 4, name: 'کرایه', amount: 50 }]);
    default:
      return JSON.stringify({ err: `Command ${cmd} not found` });
  }
}

test('a statement keeps the partner\'s documents; a failed read empties only that document', async () => {
  const calls = fakeBridge(answer);
  const statement = await loadStatement(customerKind, 5);
  expect(statement.partner?.full_name).toBe('p5');
  expect(statement.docs.map((d) => d.id)).toEqual([2, 1]);
  expect(statement.extras.get(1)).toMatchObject({ payments: [{ id: 9, paid: 300 }], costs: [{ name: 'کرایه' }] });
  expect(statement.extras.get(1)?.detail?.items).toHaveLength(1);
  expect(statement.extras.get(2)).toEqual({ payments: [], costs: [], detail: null });
  expect(calls.find((c) => c.cmd === 'get_customers')?.args).toEqual({ page: 1, perPage: 10000, search: null, sortBy: 'id', sortOrder: 'asc' });
  expect(calls.find((c) => c.cmd === 'get_sales')?.args).toEqual({ page: 1, perPage: 10000, search: null, sortBy: 'date', sortOrder: 'desc' });
  expect(calls.filter((c) => c.cmd === 'get_sale').map((c) => c.args.id).sort()).toEqual([1, 2]);
});

test('a partner not in the list gives no documents and reads none', async () => {
  const calls = fakeBridge(answer);
  const statement = await loadStatement(customerKind, 7);
  expect(statement.partner).toBeNull();
  expect(statement.docs).toEqual([]);
  expect(calls.some((c) => c.cmd === 'get_sale_payments')).toBe(false);
});

test('a supplier payment counts its total and is listed with its currency', async () => {
  fakeBridge(({ cmd }) => {
    const ok = (value: unknown) => JSON.stringify({ ok: value });
    if (cmd === 'get_suppliers') return ok(page([party(5)]));
    if (cmd === 'get_purchases') return ok(page([{ id: 1, supplier_id: 5, date: '2025-01-01', currency_id: 1, total_amount: 700 }]));
    if (cmd === 'get_products') return ok(page([]));
    if (cmd === 'get_units') return ok([]);
    if (cmd === 'get_purchase_payments_by_purchase')
      return ok([{ id: 3, purchase_id: 1, amount: 10, currency: 'کلدار', rate: 70, total: 700, date: '2025-01-02', notes: null }]);
    if (cmd === 'get_purchase') return ok([{ id: 1 }, []]);
    if (cmd === 'get_purchase_additional_costs') return ok([]);
    return JSON.stringify({ err: `Command ${cmd} not found` });
  });
  const statement = await loadStatement(supplierKind, 5);
  expect(statement.extras.get(1)?.payments).toMatchObject([{ paid: 700, statementLine: '700 (کلدار)' }]);
  expect(statement.extras.get(1)?.detail).toEqual({ items: [], serviceItems: null });
});

test('list totals: a sale counts its own paid figure; a purchase its payments, nothing when they cannot be read', async () => {
  fakeBridge(({ args }) =>
    args.purchaseId === 1
      ? JSON.stringify({ ok: [{ id: 1, total: 70.5 }, { id: 2, total: 29.5 }] })
      : JSON.stringify({ err: 'No database is currently open' }),
  );
  const doc = (id: number, paid_amount?: number) => ({ id, partyId: 5, date: '', total_amount: 500, currency_id: null, exchange_rate: 1, paid_amount });
  expect(await listPaidOf(customerKind, doc(1, 120))).toBe(120);
  expect(await listPaidOf(customerKind, doc(1))).toBe(0);
  expect(await listPaidOf(supplierKind, doc(1))).toBe(100);
  expect(await listPaidOf(supplierKind, doc(2))).toBe(0);
});
