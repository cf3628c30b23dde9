import { describe, expect, it } from 'vitest';
import {
  checkPurchaseForm,
  emptyLine,
  emptyPaymentForm,
  emptyPurchaseForm,
  firstPaymentOf,
  purchaseFormOf,
  purchaseFormTotal,
  purchaseRequestOf,
  showsWholesale,
  type PurchaseForm,
  type PurchaseLineForm,
} from './purchaseForm';
import { paidOf, paymentsOfEach, purchaseQrText, remainingOf } from './purchaseFigures';
import { checkPurchasePaymentForm, emptyPurchasePaymentForm, purchaseLabel, purchasePaymentValuesOf, withPurchasePaymentField } from './purchasePaymentForm';
import type { PurchaseRequest } from '../commands/purchases';
import type { Party, Purchase, PurchaseItem } from '../commands/types';

const done: PurchaseLineForm = { ...emptyLine(), product_id: 1, unit_id: 2, per_price: '20', amount: '5' };
const form = (over: Partial<PurchaseForm>): PurchaseForm => ({ ...emptyPurchaseForm(1), supplier_id: 4, items: [done], ...over });

describe('purchase form', () => {
  it.each<[string, Partial<PurchaseForm>, string | null]>([
    ['complete', {}, null],
    ['no supplier comes first', { supplier_id: 0, date: '', items: [] }, 'تمویل کننده الزامی است'],
    ['no date', { date: '', items: [] }, 'تاریخ الزامی است'],
    ['no line', { items: [] }, 'حداقل یک آیتم الزامی است'],
    ['line 2 without a unit', { items: [done, { ...done, unit_id: 0 }] }, 'آیتم 2 ناقص است'],
    ['line 1 of price 0, before line 2', { items: [{ ...done, per_price: '0' }, { ...done, product_id: 0 }] }, 'آیتم 1 ناقص است'],
    ['an unreadable amount', { items: [{ ...done, amount: 'x' }] }, 'آیتم 1 ناقص است'],
    ['costs are not checked', { additional_costs: [{ name: '', amount: '' }] }, null],
  ])('%s', (_, over, problem) => {
    expect(checkPurchaseForm(form(over))).toBe(problem);
  });

  it('sends blank or 0 optional values as none, typed ones as numbers, costs as numbers', () => {
    const typed = { ...done, per_unit: '12', cost_price: '18.5', wholesale_price: '30', retail_price: '3', expiry_date: '2025-01-01' };
    const blank = { ...done, per_unit: '0', cost_price: '', retail_price: 'x', expiry_date: ' ' };
    const typedForm = form({ items: [typed, blank], additional_costs: [{ name: 'حمل', amount: '5' }, { name: 'x', amount: '' }] });
    expect(purchaseRequestOf(typedForm)).toEqual({
      supplierId: 4,
      date: typedForm.date,
      notes: null,
      currencyId: 1,
      additionalCosts: [
        ['حمل', 5],
        ['x', 0],
      ],
      items: [
        [1, 2, 20, 5, 12, 18.5, 30, 3, '2025-01-01'],
        [1, 2, 20, 5, null, null, null, null, null],
      ],
    });
  });

  it.each<[string, Partial<PurchaseForm>, Pick<PurchaseRequest, 'notes' | 'currencyId'>]>([
    ['no notes and no currency are null', { notes: '', currency_id: 0 }, { notes: null, currencyId: null }],
    ['notes and a currency are sent as they are', { notes: 'n', currency_id: 3 }, { notes: 'n', currencyId: 3 }],
  ])('%s', (_, over, expected) => {
    expect(purchaseRequestOf(form(over))).toMatchObject(expected);
  });

  it('totals lines and costs; asks for a wholesale price only above one piece a unit', () => {
    expect(purchaseFormTotal(form({ items: [done, { ...done, per_price: '2.5', amount: '4' }], additional_costs: [{ name: 'a', amount: '7' }] }))).toBe(117);
    expect([showsWholesale({ ...done, per_unit: '1' }), showsWholesale({ ...done, per_unit: '2' }), showsWholesale(done)]).toEqual([false, true, false]);
  });

  it('opens a stored purchase with blanks for missing values and 0s', () => {
    const item = { product_id: 1, unit_id: 2, per_price: 20, amount: 5, per_unit: null, cost_price: 0, wholesale_price: 30, retail_price: null, expiry_date: null } as PurchaseItem;
    const purchase = { supplier_id: 4, date: '2024-05-01', notes: null, currency_id: null } as Purchase;
    const opened = purchaseFormOf({ purchase, items: [item] }, [{ id: 1, purchase_id: 1, name: 'حمل', amount: 5, created_at: '' }]);
    expect(opened).toEqual({
      supplier_id: 4,
      date: '2024-05-01',
      notes: '',
      currency_id: 0,
      additional_costs: [{ name: 'حمل', amount: '5' }],
      items: [{ product_id: 1, unit_id: 2, per_price: '20', amount: '5', per_unit: '', cost_price: '', wholesale_price: '30', retail_price: '', expiry_date: '' }],
    });
  });

  it('dates a new purchase by the local calendar day, not the UTC one', () => {
    const zone = process.env.TZ;
    process.env.TZ = 'Asia/Kabul';
    try {
      // 23:30 UTC on 1 May is 04:00 on 2 May in Kabul.
      expect(emptyPurchaseForm(0, new Date('2024-05-01T23:30:00Z')).date).toBe('2024-05-02');
    } finally {
      process.env.TZ = zone;
    }
  });
});

describe('first payment', () => {
  const base = { ...emptyPaymentForm({ name: 'دالر', rate: 70 }, undefined, new Date(2024, 4, 2)), amount: '10' };
  it.each<[string, Partial<typeof base>, ReturnType<typeof firstPaymentOf>]>([
    ['amount 0 records none', { amount: '0' }, { kind: 'none' }],
    ['no currency records none', { currency: '' }, { kind: 'none' }],
    ['an account that is no number', { account_id: 'abc' }, { kind: 'badAccount' }],
    [
      'from an account, with the rate of the currency',
      { account_id: '3', notes: ' first ' },
      { kind: 'pay', accountId: 3, amount: 10, currency: 'دالر', rate: 70, date: '2024-05-02', notes: 'first' },
    ],
    [
      'an unreadable rate is 1 and a blank date today',
      { rate: 'x', date: ' ' },
      { kind: 'pay', accountId: null, amount: 10, currency: 'دالر', rate: 1, date: '2024-05-03', notes: null },
    ],
  ])('%s', (_, over, expected) => {
    expect(firstPaymentOf({ ...base, ...over }, new Date(2024, 4, 3))).toEqual(expected);
  });
});

describe('purchase figures', () => {
  it('paid sums amount × rate whatever the currency; remaining is against the total', () => {
    const payments = [{ total: 7000 }, { total: 500 }];
    expect(paidOf(payments)).toBe(7500);
    expect(remainingOf({ total_amount: 10000 }, payments)).toBe(2500);
    expect(remainingOf({ total_amount: 10000 }, undefined)).toBe(10000);
  });

  it('a purchase whose payments cannot be read has none in the map', async () => {
    const map = await paymentsOfEach([{ id: 1 }, { id: 2 }], async (id) => {
      if (id === 2) throw 'gone';
      return [{ id: 5, total: 10 } as never];
    });
    expect(map).toEqual({ 1: [{ id: 5, total: 10 }], 2: [] });
  });

  it('the QR text carries type, id, date, supplier and total in that order', () => {
    const text = purchaseQrText({ id: 12, date: '2024-05-01', total_amount: 1500 }, 'Karimi Traders');
    expect(text).toBe('{"type":"purchase_invoice","id":12,"date":"2024-05-01","supplier":"Karimi Traders","total":1500}');
  });
});

describe('supplier-balance payment form', () => {
  const ready = { ...emptyPurchasePaymentForm('افغانی'), purchase_id: '3', amount: '100' };
  it.each<[string, Partial<typeof ready>, string | null]>([
    ['complete', {}, null],
    ['no purchase', { purchase_id: '', amount: '' }, 'انتخاب خریداری الزامی است'],
    ['amount 0', { amount: '0' }, 'مقدار الزامی است'],
    ['negative amount', { amount: '-5' }, 'مقدار الزامی است'],
    ['no currency', { currency: '' }, 'انتخاب ارز الزامی است'],
    ['no date', { date: '' }, 'تاریخ الزامی است'],
  ])('%s', (_, over, problem) => {
    expect(checkPurchasePaymentForm({ ...ready, ...over })).toBe(problem);
  });

  it('a rate of 0 or none is sent as 1 and shown as × 1; no account is null', () => {
    const zero = withPurchasePaymentField(ready, 'rate', '0');
    expect(zero.total).toBe('100.00');
    expect(purchasePaymentValuesOf(zero)).toMatchObject({ purchaseId: 3, accountId: null, amount: 100, rate: 1 });
    expect(purchasePaymentValuesOf({ ...ready, rate: 'x', account_id: '7' })).toMatchObject({ rate: 1, accountId: 7 });
  });

  it('labels a purchase by supplier and date, or "نامشخص" when not loaded', () => {
    const purchases = [{ id: 3, supplier_id: 4, date: '2024-03-20' }, { id: 5, supplier_id: 99, date: '2024-03-20' }] as Purchase[];
    const suppliers = [{ id: 4, full_name: 'Karimi' }] as Party[];
    expect(purchaseLabel(purchases, suppliers, 3)).toBe('Karimi - 1403/01/01');
    expect(purchaseLabel(purchases, suppliers, 5)).toBe('ID: 99 - 1403/01/01');
    expect(purchaseLabel(purchases, suppliers, 8)).toBe('نامشخص');
  });
});
