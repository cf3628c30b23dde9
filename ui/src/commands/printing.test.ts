import { afterEach, describe, expect, it, vi } from 'vitest';
import { printSaleReceiptThermal } from './printing';
import { fakeBridge } from './testBridge';

afterEach(() => vi.unstubAllGlobals());

describe('printSaleReceiptThermal', () => {
  const receipt = {
    sale_id: 7,
    sale_date: '2026-01-05',
    total_amount: 10,
    paid_amount: 4,
    order_discount_amount: 0,
    customer_name: 'Ali',
    items: [{ name: 'Tea', quantity: 1, unit_price: 10, line_total: 10 }],
    currency_label: '',
  };

  it('sends the payload in its key order, the address trimmed and 9100 unless a port is given', async () => {
    const calls = fakeBridge(() => ({ ok: null }));
    await expect(printSaleReceiptThermal(receipt, ' 10.0.0.5 ')).resolves.toBeUndefined();
    await printSaleReceiptThermal({ ...receipt, company_name: 'Co', notes: 'n' }, '::1', null);
    await printSaleReceiptThermal(receipt, '10.0.0.5', 0);
    await printSaleReceiptThermal(receipt, '10.0.0.5', 70000);
    expect(calls.map((c) => c.cmd)).toEqual(Array(4).fill('print_sale_receipt_thermal'));
    expect(Object.keys(calls[0].args.payload as object)).toEqual([
      'company_name', 'sale_id', 'sale_date', 'total_amount', 'paid_amount', 'order_discount_amount', 'notes',
      'customer_name', 'items', 'currency_label',
    ]);
    expect(calls[0].args).toMatchObject({ printerIp: '10.0.0.5', printerPort: 9100 });
    expect(calls[0].args.payload).toMatchObject({ company_name: null, notes: null });
    expect(calls[1].args).toMatchObject({ printerIp: '::1', printerPort: 9100 });
    expect(calls[1].args.payload).toMatchObject({ company_name: 'Co', notes: 'n' });
    expect(calls.slice(2).map((c) => c.args.printerPort)).toEqual([0, 70000]);
  });
});
