import { afterEach, describe, expect, it, vi } from 'vitest';
import { currentMonthRange, getDashboardStats, monthlyIncomeOf } from './dashboardStats';

afterEach(() => vi.unstubAllGlobals());

describe('monthly income', () => {
  const now = new Date(2024, 1, 10); // February of a leap year
  it('spans the whole Gregorian month', () => {
    expect(currentMonthRange(now)).toEqual(['2024-02-01', '2024-02-29']);
    expect(currentMonthRange(new Date(2023, 11, 31))).toEqual(['2023-12-01', '2023-12-31']);
  });

  it('adds the paid amounts of the month, both ends included', () => {
    const sales = [
      { date: '2024-02-01', paid_amount: 10 },
      { date: '2024-02-29', paid_amount: 5.5 },
      { date: '2024-03-01', paid_amount: 100 },
      { date: '2024-01-31', paid_amount: 100 },
      { date: '2024-02-15' },
      { date: '2024-02-15', paid_amount: null },
    ];
    expect(monthlyIncomeOf(sales, now)).toBe(15.5);
  });
});

describe('dashboard figures', () => {
  it('counts the items of each list, and gives zeros when any list fails', async () => {
    const asked: Record<string, unknown>[] = [];
    const answer = (items: number) => ({ ok: { items: Array.from({ length: items }, () => ({})), total: 99 } });
    const lists: Record<string, unknown> = {
      get_products: answer(3),
      get_suppliers: answer(2),
      get_purchases: answer(1),
      get_sales: answer(0),
      get_deductions: answer(4),
    };
    vi.stubGlobal('window', {
      webkit: {
        messageHandlers: {
          invoke: {
            postMessage: async ({ cmd, args }: { cmd: string; args: Record<string, unknown> }) => {
              asked.push({ cmd, ...args });
              return lists[cmd];
            },
          },
        },
      },
    });
    await expect(getDashboardStats()).resolves.toEqual({
      productsCount: 3,
      suppliersCount: 2,
      purchasesCount: 1,
      monthlyIncome: 0,
      deductionsCount: 4,
    });
    expect(asked.map((a) => [a.cmd, a.perPage, a.search, a.sortBy, a.sortOrder])).toEqual([
      ['get_products', 10000, null, 'created_at', 'desc'],
      ['get_suppliers', 10000, null, 'created_at', 'desc'],
      ['get_purchases', 10000, null, 'date', 'desc'],
      ['get_sales', 10000, null, 'date', 'desc'],
      ['get_deductions', 10000, null, 'year', 'desc'],
    ]);
    lists.get_deductions = { err: 'Command get_deductions not found' };
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(getDashboardStats()).resolves.toEqual({
      productsCount: 0,
      suppliersCount: 0,
      purchasesCount: 0,
      monthlyIncome: 0,
      deductionsCount: 0,
    });
  });
});
