import { afterEach, describe, expect, it, vi } from 'vitest';
import * as expenses from './expenses';
import { fakeBridge } from './testBridge';

afterEach(() => vi.unstubAllGlobals());

const values = { expenseTypeId: 2, amount: 10, currency: 'دالر', rate: 70, total: 700, date: '2024-01-02' };

describe('expense wrappers', () => {
  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>]>([
    [
      'expense without account, bill or description',
      () => expenses.createExpense(2, 0, 10, 'دالر', 70, 700, '2024-01-02', '', ''),
      'create_expense',
      { ...values, accountId: null, billNo: null, description: null },
    ],
    [
      'expense update with every value',
      () => expenses.updateExpense(9, 2, 4, 10, 'دالر', 70, 700, '2024-01-02', 'B-1', 'fuel'),
      'update_expense',
      { id: 9, ...values, accountId: 4, billNo: 'B-1', description: 'fuel' },
    ],
    ['delete expense', () => expenses.deleteExpense(9), 'delete_expense', { id: 9 }],
    ['types', () => expenses.getExpenseTypes(), 'get_expense_types', {}],
    ['type with its name untrimmed', () => expenses.createExpenseType(' rent '), 'create_expense_type', { name: ' rent ' }],
    ['type rename', () => expenses.updateExpenseType(3, 'fuel'), 'update_expense_type', { id: 3, name: 'fuel' }],
    ['delete type', () => expenses.deleteExpenseType(3), 'delete_expense_type', { id: 3 }],
    [
      'expenses page from 1 of 10 by date',
      () => expenses.getExpenses(),
      'get_expenses',
      { page: 1, perPage: 10, search: null, sortBy: 'date', sortOrder: 'desc' },
    ],
  ])('%s', async (_, call, cmd, args) => {
    const calls = fakeBridge(() => ({ ok: null }));
    await call();
    expect(calls).toEqual([{ cmd, args }]);
  });
});
