import { describe, expect, it } from 'vitest';
import {
  accountValuesOf,
  checkMoneyForm,
  emptyAccountForm,
  moneyFailure,
  moneyValuesOf,
  newMoneyForm,
  withMoneyField,
  type MoneyForm,
} from './accountForm';

const form = (over: Partial<MoneyForm> = {}): MoneyForm => ({ ...newMoneyForm([{ name: 'افغانی' }]), ...over });

describe('money form', () => {
  it('starts on the first currency at rate 1, and on none without currencies', () => {
    expect(form()).toMatchObject({ currency: 'افغانی', rate: '1', amount: '', total: '', is_full: false });
    expect(newMoneyForm([]).currency).toBe('');
  });

  it.each([
    ['50', '0', '50.00'],
    ['50', '', '50.00'],
    ['12.345', '2', '24.69'],
    ['abc', '70', '0.00'],
    ['10', 'x', '10.00'],
  ])('amount %j at rate %j totals %s', (amount, rate, total) => {
    expect(withMoneyField(withMoneyField(form(), 'amount', amount), 'rate', rate).total).toBe(total);
  });

  it('a full form empties the amount and its total, and unticking computes it again', () => {
    const full = withMoneyField(form({ amount: '50', total: '50.00' }), 'is_full', true);
    expect(full).toMatchObject({ amount: '', total: '' });
    expect(withMoneyField(withMoneyField(full, 'is_full', false), 'amount', '3').total).toBe('3.00');
  });

  it.each([
    [{ currency: '', amount: '' , date: '' }, 'انتخاب ارز الزامی است'],
    [{ amount: '', date: '' }, 'مقدار الزامی است'],
    [{ amount: '0' }, 'مقدار الزامی است'],
    [{ amount: '-5' }, 'مقدار الزامی است'],
    [{ amount: '5', date: '' }, 'تاریخ الزامی است'],
    [{ is_full: true, amount: '', date: '' }, 'تاریخ الزامی است'],
    [{ amount: '5' }, null],
    [{ is_full: true, amount: '' }, null],
  ])('checks %j in order: %s', (over, problem) => {
    expect(checkMoneyForm(form(over))).toBe(problem);
  });

  it('sends rate 1 for 0, no notes as null, and a full withdrawal as amount 0', () => {
    const f = form({ amount: '50', rate: '0', date: '2024-03-20' });
    expect(moneyValuesOf(f, 'deposit')).toEqual([50, 'افغانی', 1, '2024-03-20', false, null]);
    const full = form({ is_full: true, amount: '', date: '2024-03-20', notes: 'all' });
    expect(moneyValuesOf(full, 'withdraw')).toEqual([0, 'افغانی', 1, '2024-03-20', true, 'all']);
    // A deposit is never sent full.
    expect(moneyValuesOf({ ...full, amount: '7' }, 'deposit')[4]).toBe(false);
  });

  it.each([
    ['Insufficient balance for withdrawal', 'withdraw', 'موجودی کافی نیست'],
    ['موجودی حساب کافی نیست', 'withdraw', 'موجودی کافی نیست'],
    ['Account not found', 'withdraw', 'خطا در برداشت'],
    ['Full deposit is not supported', 'deposit', 'خطا در واریز'],
  ] as const)('the failure %j of a %s shows %s', (err, mode, toast) => {
    expect(moneyFailure(err, mode)).toBe(toast);
  });
});

describe('account form', () => {
  it('sends empty choices and texts as null, the name untrimmed, a blank balance as 0', () => {
    const f = { ...emptyAccountForm(), name: '  Cash  ' };
    expect(accountValuesOf(f)).toEqual(['  Cash  ', null, null, null, null, 0, null]);
    const full = { ...f, currency_id: '2', coa_category_id: '11', account_code: 'A-1', account_type: 'Asset', initial_balance: '12.5', notes: 'n' };
    expect(accountValuesOf(full)).toEqual(['  Cash  ', 2, 11, 'A-1', 'Asset', 12.5, 'n']);
  });
});
