// The dashboard's five figures, counted from whole lists (there is no count command).
import { getProducts, getSuppliers } from '../../commands/catalogue';
import { getPurchases, getSales } from '../../commands/lists';
import { getDeductions } from '../../commands/staff';

export interface DashboardStats {
  productsCount: number;
  suppliersCount: number;
  purchasesCount: number;
  monthlyIncome: number;
  deductionsCount: number;
}

export const emptyDashboardStats: DashboardStats = {
  productsCount: 0,
  suppliersCount: 0,
  purchasesCount: 0,
  monthlyIncome: 0,
  deductionsCount: 0,
};

const pad = (n: number) => String(n).padStart(2, '0');

/** The first and last day of today's Gregorian month, as stored dates. */
export function currentMonthRange(now = new Date()): [string, string] {
  const y = now.getFullYear();
  const m = now.getMonth() + 1;
  const last = new Date(y, m, 0).getDate();
  return [`${y}-${pad(m)}-01`, `${y}-${pad(m)}-${pad(last)}`];
}

export function monthlyIncomeOf(sales: readonly { date?: unknown; paid_amount?: unknown }[], now = new Date()): number {
  const [first, last] = currentMonthRange(now);
  return sales
    .filter((sale) => typeof sale.date === 'string' && sale.date >= first && sale.date <= last)
    .reduce((sum, sale) => sum + (Number(sale.paid_amount) || 0), 0);
}

export async function getDashboardStats(): Promise<DashboardStats> {
  const all = 10000;
  try {
    const [products, suppliers, purchases, sales, deductions] = await Promise.all([
      getProducts(1, all, '', 'created_at', 'desc'),
      getSuppliers(1, all, '', 'created_at', 'desc'),
      getPurchases(1, all, '', 'date', 'desc'),
      getSales(1, all, '', 'date', 'desc'),
      getDeductions(1, all, '', 'year', 'desc'),
    ]);
    return {
      productsCount: products.items.length,
      suppliersCount: suppliers.items.length,
      purchasesCount: purchases.items.length,
      monthlyIncome: monthlyIncomeOf(sales.items),
      deductionsCount: deductions.items.length,
    };
  } catch (err) {
    console.error('Error fetching dashboard stats:', err);
    return { ...emptyDashboardStats };
  }
}
