import { afterEach, describe, expect, it, vi } from 'vitest';
import { createEmployee, createSalary, getSalaries, updateEmployee, updateDeduction, getEmployees } from './staff';
import { fakeBridge } from './testBridge';

afterEach(() => vi.unstubAllGlobals());

describe('staff wrappers', () => {
  it('send the employee optionals value-or-null, the address before the e-mail', async () => {
    const calls = fakeBridge(() => ({ ok: {} }));
    await createEmployee('Ali', '0700', 'Kabul', '', undefined, '2024-03-21', 0, 'data:,x', null);
    await updateEmployee(7, 'Ali', '0700', 'Kabul', 'a@b', 'Cashier', '', 25000, '', 'n');
    expect(calls).toEqual([
      {
        cmd: 'create_employee',
        args: { fullName: 'Ali', phone: '0700', address: 'Kabul', email: null, position: null, hireDate: '2024-03-21', baseSalary: null, photoPath: 'data:,x', notes: null },
      },
      {
        cmd: 'update_employee',
        args: { id: 7, fullName: 'Ali', phone: '0700', address: 'Kabul', email: 'a@b', position: 'Cashier', hireDate: null, baseSalary: 25000, photoPath: null, notes: 'n' },
      },
    ]);
  });

  it('send a salary\'s deductions as passed and empty notes as null', async () => {
    const calls = fakeBridge(() => ({ ok: {} }));
    await createSalary(3, 1403, 'حمل', 5000, 0, '');
    await updateDeduction(9, 3, 1403, 'ثور', 'AFN', 1, 10);
    expect(calls).toEqual([
      { cmd: 'create_salary', args: { employeeId: 3, year: 1403, month: 'حمل', amount: 5000, deductions: 0, notes: null } },
      { cmd: 'update_deduction', args: { id: 9, employeeId: 3, year: 1403, month: 'ثور', currency: 'AFN', rate: 1, amount: 10 } },
    ]);
  });

  it.each([
    ['get_salaries', getSalaries, 'year'],
    ['get_employees', getEmployees, 'created_at'],
  ])('%s defaults to page 1 of 10 sorted by %s, descending; empty texts go as null', async (cmd, wrapper, sortBy) => {
    const calls = fakeBridge(() => ({ ok: { items: [], total: 0, page: 1, per_page: 10, total_pages: 0 } }));
    await wrapper();
    await wrapper(2, 1000, '', '', '');
    expect(calls).toEqual([
      { cmd, args: { page: 1, perPage: 10, search: null, sortBy, sortOrder: 'desc' } },
      { cmd, args: { page: 2, perPage: 1000, search: null, sortBy: null, sortOrder: null } },
    ]);
  });
});
