// Employees, their salaries and their deductions.
import { invoke } from './invoke';
import { valueOrNull } from './args';
import { pagedList } from './lists';

export interface Employee {
  id: number;
  full_name: string;
  phone: string;
  email: string | null;
  address: string;
  position: string | null;
  hire_date: string | null;
  base_salary: number | null;
  /** The photo itself, as a data URL. */
  photo_path: string | null;
  notes: string | null;
  created_at: string;
  updated_at: string;
}

/** One employee's pay for one Solar Hijri month (a year and a Dari month name). */
export interface Salary {
  id: number;
  employee_id: number;
  year: number;
  month: string;
  amount: number;
  deductions: number;
  notes: string | null;
  created_at: string;
  updated_at: string;
}

export interface Deduction {
  id: number;
  employee_id: number;
  year: number;
  month: string;
  /** The currency's name. */
  currency: string;
  rate: number;
  amount: number;
  created_at: string;
  updated_at: string;
}

export const getEmployees = pagedList<Employee>('get_employees', 'created_at');
export const getSalaries = pagedList<Salary>('get_salaries', 'year');
export const getDeductions = pagedList<Deduction>('get_deductions', 'year');

// The six optional employee values, each sent as null when empty (a base salary of 0 included).
function employeeValues(
  fullName: string,
  phone: string,
  address: string,
  email?: string | null,
  position?: string | null,
  hireDate?: string | null,
  baseSalary?: number | null,
  photoPath?: string | null,
  notes?: string | null,
) {
  return {
    fullName,
    phone,
    address,
    email: valueOrNull(email),
    position: valueOrNull(position),
    hireDate: valueOrNull(hireDate),
    baseSalary: valueOrNull(baseSalary),
    photoPath: valueOrNull(photoPath),
    notes: valueOrNull(notes),
  };
}

export const createEmployee = (...values: Parameters<typeof employeeValues>) =>
  invoke<Employee>('create_employee', employeeValues(...values));

export const updateEmployee = (id: number, ...values: Parameters<typeof employeeValues>) =>
  invoke<Employee>('update_employee', { id, ...employeeValues(...values) });

export const deleteEmployee = (id: number) => invoke<string>('delete_employee', { id });

export const createSalary = (employeeId: number, year: number, month: string, amount: number, deductions: number, notes?: string | null) =>
  invoke<Salary>('create_salary', { employeeId, year, month, amount, deductions, notes: valueOrNull(notes) });

export const updateSalary = (
  id: number,
  employeeId: number,
  year: number,
  month: string,
  amount: number,
  deductions: number,
  notes?: string | null,
) => invoke<Salary>('update_salary', { id, employeeId, year, month, amount, deductions, notes: valueOrNull(notes) });

export const deleteSalary = (id: number) => invoke<string>('delete_salary', { id });

export const getDeductionsByEmployeeYearMonth = (employeeId: number, year: number, month: string) =>
  invoke<Deduction[]>('get_deductions_by_employee_year_month', { employeeId, year, month });

export const createDeduction = (employeeId: number, year: number, month: string, currency: string, rate: number, amount: number) =>
  invoke<Deduction>('create_deduction', { employeeId, year, month, currency, rate, amount });

export const updateDeduction = (
  id: number,
  employeeId: number,
  year: number,
  month: string,
  currency: string,
  rate: number,
  amount: number,
) => invoke<Deduction>('update_deduction', { id, employeeId, year, month, currency, rate, amount });

export const deleteDeduction = (id: number) => invoke<string>('delete_deduction', { id });
