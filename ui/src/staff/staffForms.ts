// The three staff dialogs' fields, held as text, and the checks and readings of their saves.
import { getCurrentPersianYear } from '../kit/dates';
import { decimalOf, wholeOf } from '../kit/numberText';
import { rateOf } from '../kit/rateText';
import type { Deduction, Employee, Salary } from '../commands/staff';

const blank = (text: string) => text.trim() === '';

// Employees.

export interface EmployeeForm {
  full_name: string;
  phone: string;
  email: string;
  address: string;
  position: string;
  hire_date: string;
  base_salary: string;
  photo_path: string;
  notes: string;
}

export const emptyEmployeeForm: EmployeeForm = {
  full_name: '',
  phone: '',
  email: '',
  address: '',
  position: '',
  hire_date: '',
  base_salary: '',
  photo_path: '',
  notes: '',
};

export function employeeFormOf(e: Employee): EmployeeForm {
  return {
    full_name: e.full_name,
    phone: e.phone,
    email: e.email ?? '',
    address: e.address,
    position: e.position ?? '',
    hire_date: e.hire_date ?? '',
    base_salary: e.base_salary === null ? '' : String(e.base_salary),
    photo_path: e.photo_path ?? '',
    notes: e.notes ?? '',
  };
}

export function checkEmployeeForm(f: EmployeeForm): string | null {
  if (blank(f.full_name)) return 'نام کامل الزامی است';
  if (blank(f.phone)) return 'شماره تماس الزامی است';
  if (blank(f.address)) return 'آدرس الزامی است';
  return null;
}

/** The wrapper's arguments after the id: names as typed; a base salary of 0 or none is sent as none. */
export function employeeValuesOf(f: EmployeeForm) {
  const salary = decimalOf(f.base_salary);
  return [f.full_name, f.phone, f.address, f.email, f.position, f.hire_date, salary === 0 ? null : salary, f.photo_path, f.notes] as const;
}

// Salaries.

export interface SalaryForm {
  employee_id: string;
  year: string;
  month: string;
  amount: string;
  deductions: string;
  notes: string;
}

export const emptySalaryForm = (): SalaryForm => ({
  employee_id: '',
  year: String(getCurrentPersianYear()),
  month: '',
  amount: '',
  deductions: '0',
  notes: '',
});

export function salaryFormOf(s: Salary): SalaryForm {
  return {
    employee_id: String(s.employee_id),
    year: String(s.year),
    month: s.month,
    amount: String(s.amount),
    deductions: String(s.deductions),
    notes: s.notes ?? '',
  };
}

/** What a month's deductions withhold: amount × rate summed. */
export function deductionsTotal(list: Pick<Deduction, 'amount' | 'rate'>[]): number {
  return list.reduce((sum, d) => sum + d.amount * d.rate, 0);
}

/** The dialog's net pay, never below 0 (the table shows the stored difference as it is). */
export function dialogNetSalary(f: Pick<SalaryForm, 'amount' | 'deductions'>): number {
  return Math.max(0, decimalOf(f.amount) - decimalOf(f.deductions));
}

export function checkSalaryForm(f: SalaryForm): string | null {
  if (!f.employee_id) return 'انتخاب کارمند الزامی است';
  if (!f.year || wholeOf(f.year) <= 0) return 'سال الزامی است';
  if (!f.month) return 'ماه الزامی است';
  if (!f.amount || decimalOf(f.amount) <= 0) return 'مقدار معاش الزامی است';
  return null;
}

/** The wrapper's arguments after the id. */
export function salaryValuesOf(f: SalaryForm) {
  return [wholeOf(f.employee_id), wholeOf(f.year), f.month, decimalOf(f.amount), decimalOf(f.deductions), f.notes] as const;
}

// Deductions.

export interface DeductionForm {
  employee_id: string;
  year: string;
  month: string;
  currency: string;
  rate: string;
  amount: string;
  total: string;
}

export const emptyDeductionForm = (): DeductionForm => ({
  employee_id: '',
  year: String(getCurrentPersianYear()),
  month: '',
  currency: '',
  rate: '1',
  amount: '',
  total: '',
});

export function deductionFormOf(d: Deduction): DeductionForm {
  return {
    employee_id: String(d.employee_id),
    year: String(d.year),
    month: d.month,
    currency: d.currency,
    rate: String(d.rate),
    amount: String(d.amount),
    total: (d.amount * d.rate).toFixed(2),
  };
}

export function checkDeductionForm(f: DeductionForm): string | null {
  if (!f.employee_id) return 'انتخاب کارمند الزامی است';
  if (!f.year || wholeOf(f.year) <= 0) return 'سال الزامی است';
  if (!f.month) return 'ماه الزامی است';
  if (!f.currency) return 'انتخاب ارز الزامی است';
  if (!f.amount || decimalOf(f.amount) <= 0) return 'مقدار الزامی است';
  return null;
}

/** The wrapper's arguments after the id. */
export function deductionValuesOf(f: DeductionForm) {
  return [wholeOf(f.employee_id), wholeOf(f.year), f.month, f.currency, rateOf(f.rate), decimalOf(f.amount)] as const;
}
