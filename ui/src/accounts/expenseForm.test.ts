import { describe, expect, it } from 'vitest';
import { todayStoredDate } from '../kit/dates';
import { checkExpenseForm, emptyExpenseForm, expenseFormOf, expenseValuesOf, failureText, withCurrencyRate, withField } from './expenseForm';

const stored = {
  id: 1,
  expense_type_id: 2,
  account_id: null,
  amount: 10,
  currency: 'دالر',
  rate: 65,
  total: 650,
  date: '2024-01-02',
  bill_no: null,
  description: null,
  created_at: '',
  updated_at: '',
};

describe('expense form', () => {
  it('starts at rate 1 on the local day', () => {
    const now = new Date('2024-03-20T23:30:00Z');
    const form = emptyExpenseForm(now);
    expect(form.rate).toBe('1');
    expect(form.date).toBe(todayStoredDate(now));
  });

  it('follows the currency rate and computes the total with two decimals', () => {
    const currencies = [{ name: 'دالر', rate: 70 }];
    let form = withField(emptyExpenseForm(), 'currency', 'دالر');
    form = withCurrencyRate(form, currencies);
    expect(form.rate).toBe('70');
    form = withField(form, 'amount', '10');
    expect(form.total).toBe('700.00');
    expect(withField(form, 'rate', '0').total).toBe('10.00');
    // An edit shows the present rate, not the stored one.
    expect(withCurrencyRate(expenseFormOf(stored), currencies).rate).toBe('70');
    expect(withCurrencyRate(expenseFormOf(stored), []).rate).toBe('65');
  });

  it('checks in order', () => {
    const full = { ...emptyExpenseForm(), expense_type_id: '2', amount: '5', currency: 'دالر' };
    expect(checkExpenseForm({ ...full, expense_type_id: '' })).toBe('انتخاب نوع مصارف الزامی است');
    expect(checkExpenseForm({ ...full, amount: '0' })).toBe('مقدار الزامی است');
    expect(checkExpenseForm({ ...full, amount: '-3' })).toBe('مقدار الزامی است');
    expect(checkExpenseForm({ ...full, currency: '' })).toBe('انتخاب ارز الزامی است');
    expect(checkExpenseForm({ ...full, date: '' })).toBe('تاریخ الزامی است');
    expect(checkExpenseForm(full)).toBeNull();
  });

  it('sends the total unrounded and a rate of 0 as 1', () => {
    const form = { ...emptyExpenseForm(), expense_type_id: '2', account_id: '', amount: '0.1', currency: 'دالر', rate: '3', date: 'd' };
    expect(expenseValuesOf(form)).toEqual([2, null, 0.1, 'دالر', 3, 0.1 * 3, 'd', '', '']);
    expect(expenseValuesOf({ ...form, rate: '0', account_id: '4' }).slice(1, 6)).toEqual([4, 0.1, 'دالر', 1, 0.1]);
  });

  it('shows the command text of a failure', () => {
    expect(failureText('Insufficient balance in account. Available: 1, Required: 2', 'x')).toBe('Insufficient balance in account. Available: 1, Required: 2');
    expect(failureText('', 'خطا در ثبت مصارف')).toBe('خطا در ثبت مصارف');
  });
});
