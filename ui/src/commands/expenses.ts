// Expenses and expense types.
import { invoke } from './invoke';
import { valueOrNull } from './args';
import { pagedList } from './lists';

export interface Expense {
  id: number;
  expense_type_id: number;
  account_id: number | null;
  amount: number;
  currency: string;
  rate: number;
  total: number;
  date: string;
  bill_no: string | null;
  description: string | null;
  created_at: string;
  updated_at: string;
}

export interface ExpenseType {
  id: number;
  name: string;
  created_at: string;
  updated_at: string;
}

export const getExpenses = pagedList<Expense>('get_expenses', 'date');

type ExpenseArgs = [
  expenseTypeId: number,
  accountId: number | null | undefined,
  amount: number,
  currency: string,
  rate: number,
  total: number,
  date: string,
  billNo?: string | null,
  description?: string | null,
];

const expenseKeys = (...[expenseTypeId, accountId, amount, currency, rate, total, date, billNo, description]: ExpenseArgs) => ({
  expenseTypeId,
  accountId: valueOrNull(accountId),
  amount,
  currency,
  rate,
  total,
  date,
  billNo: valueOrNull(billNo),
  description: valueOrNull(description),
});

export const createExpense = (...args: ExpenseArgs) => invoke<Expense>('create_expense', expenseKeys(...args));

export const updateExpense = (id: number, ...args: ExpenseArgs) =>
  invoke<Expense>('update_expense', { id, ...expenseKeys(...args) });

export const deleteExpense = (id: number) => invoke<string>('delete_expense', { id });

export const getExpenseTypes = () => invoke<ExpenseType[]>('get_expense_types');

export const createExpenseType = (name: string) => invoke<ExpenseType>('create_expense_type', { name });

export const updateExpenseType = (id: number, name: string) => invoke<ExpenseType>('update_expense_type', { id, name });

export const deleteExpenseType = (id: number) => invoke<string>('delete_expense_type', { id });
