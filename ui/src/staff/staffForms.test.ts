import { describe, expect, it } from 'vitest';
import {
  checkDeductionForm,
  checkEmployeeForm,
  checkSalaryForm,
  deductionsTotal,
  deductionValuesOf,
  dialogNetSalary,
  emptyDeductionForm,
  emptyEmployeeForm,
  emptySalaryForm,
  employeeValuesOf,
  salaryValuesOf,
} from './staffForms';
import { formTotal } from '../kit/numberText';

describe('employee form', () => {
  it.each([
    [{ full_name: '   ' }, 'نام کامل الزامی است'],
    [{ full_name: 'Ali', phone: ' ' }, 'شماره تماس الزامی است'],
    [{ full_name: 'Ali', phone: '1', address: '\t' }, 'آدرس الزامی است'],
    [{ full_name: 'Ali', phone: '1', address: 'a' }, null],
  ])('checks %o', (fields, problem) => {
    expect(checkEmployeeForm({ ...emptyEmployeeForm, ...fields })).toBe(problem);
  });

  it.each([
    ['', null],
    ['0', null],
    ['abc', null],
    ['25000.5', 25000.5],
  ])('sends a base salary of %j as %j and the names untrimmed', (text, sent) => {
    const values = employeeValuesOf({ ...emptyEmployeeForm, full_name: ' Ali ', phone: '1', address: 'a', base_salary: text });
    expect(values[0]).toBe(' Ali ');
    expect(values[6]).toBe(sent);
  });
});

describe('salary form', () => {
  it('sums a month of deductions and keeps the dialog net at or above 0', () => {
    const total = deductionsTotal([
      { amount: 100, rate: 1 },
      { amount: 10, rate: 70 },
    ]);
    expect(total.toFixed(2)).toBe('800.00');
    expect(deductionsTotal([]).toFixed(2)).toBe('0.00');
    expect(dialogNetSalary({ amount: '5000', deductions: '800.00' })).toBe(4200);
    expect(dialogNetSalary({ amount: '500', deductions: '800' })).toBe(0);
    expect(dialogNetSalary({ amount: '', deductions: 'x' })).toBe(0);
  });

  it.each([
    [{}, 'انتخاب کارمند الزامی است'],
    [{ employee_id: '3', year: '0' }, 'سال الزامی است'],
    [{ employee_id: '3' }, 'ماه الزامی است'],
    [{ employee_id: '3', month: 'حمل', amount: '-1' }, 'مقدار معاش الزامی است'],
    [{ employee_id: '3', month: 'حمل', amount: '5000' }, null],
  ])('checks %o', (fields, problem) => {
    expect(checkSalaryForm({ ...emptySalaryForm(), ...fields })).toBe(problem);
  });

  it('reads the values as numbers, unreadable deductions as 0', () => {
    expect(salaryValuesOf({ employee_id: '3', year: '1403', month: 'حمل', amount: '5000', deductions: '', notes: '' })).toEqual([
      3, 1403, 'حمل', 5000, 0, '',
    ]);
  });
});

describe('deduction form', () => {
  it('counts a rate of 0 or none as 1, in the total and in what is sent', () => {
    expect(formTotal('10', '70')).toBe('700.00');
    expect(formTotal('10', '0')).toBe('10.00');
    expect(formTotal('x', '')).toBe('0.00');
    const form = { ...emptyDeductionForm(), employee_id: '3', month: 'ثور', currency: 'AFN', rate: '0', amount: '12.5' };
    expect(checkDeductionForm(form)).toBeNull();
    expect(deductionValuesOf(form)).toEqual([3, Number(form.year), 'ثور', 'AFN', 1, 12.5]);
  });

  it.each([
    [{ employee_id: '3', month: 'حمل' }, 'انتخاب ارز الزامی است'],
    [{ employee_id: '3', month: 'حمل', currency: 'AFN', amount: '0' }, 'مقدار الزامی است'],
  ])('checks %o', (fields, problem) => {
    expect(checkDeductionForm({ ...emptyDeductionForm(), ...fields })).toBe(problem);
  });
});
