// The profit report: revenue less purchase cost (and expenses), in total, by product or by month.
import { entry, firstTotal, num, percentText, persianDate, runReportQuery, withFormatted } from './reportFigures';
import type { ReportData, ReportQuery, ReportRow, ReportSection, SummaryEntry } from './reportTypes';

export interface ProfitOptions {
  includeExpenses?: boolean;
  groupBy?: 'none' | 'product' | 'month';
}

const totalOf = (column: string, table: string) =>
  `SELECT COALESCE(SUM(${column}), 0) as total FROM ${table} WHERE date >= ? AND date <= ?`;
const monthlyOf = (column: string, table: string) =>
  `SELECT LEFT(date, 7) AS month, COALESCE(SUM(${column}), 0) AS total FROM ${table} ` +
  'WHERE date >= ? AND date <= ? GROUP BY LEFT(date, 7) ORDER BY month';

export const profitStatements = {
  revenue: totalOf('base_amount', 'sales'),
  cost: totalOf('total_amount', 'purchases'),
  expenses: totalOf('total', 'expenses'),
  monthlyRevenue: monthlyOf('base_amount', 'sales'),
  monthlyCost: monthlyOf('total_amount', 'purchases'),
  monthlyExpenses: monthlyOf('total', 'expenses'),
  productSales:
    'SELECT p.id as product_id, p.name as product_name, COALESCE(SUM(si.total), 0) as total_sales_amount ' +
    'FROM sale_items si JOIN sales s ON si.sale_id = s.id JOIN products p ON si.product_id = p.id ' +
    'WHERE s.date >= ? AND s.date <= ? GROUP BY p.id, p.name',
  productPurchases:
    'SELECT p.id as product_id, p.name as product_name, COALESCE(SUM(pi.total), 0) as total_purchase_amount ' +
    'FROM purchase_items pi JOIN purchases pur ON pi.purchase_id = pur.id JOIN products p ON pi.product_id = p.id ' +
    'WHERE pur.date >= ? AND pur.date <= ? GROUP BY p.id, p.name',
};

const none = async (): Promise<ReportRow[]> => [];

/** Products with sales first, then those only bought; each part in ascending id order. */
function byProduct(sales: ReportRow[], purchases: ReportRow[]): ReportRow[] {
  const soldById = new Map(sales.map((row) => [num(row.product_id), row]));
  const boughtById = new Map(purchases.map((row) => [num(row.product_id), row]));
  const ascending = (ids: Iterable<number>) => [...ids].sort((a, b) => a - b);
  const ids = [...ascending(soldById.keys()), ...ascending([...boughtById.keys()].filter((id) => !soldById.has(id)))];
  return ids.map((id) => {
    const sold = soldById.get(id);
    const bought = boughtById.get(id);
    const salesTotal = num(sold?.total_sales_amount);
    const purchasesTotal = num(bought?.total_purchase_amount);
    const profit = salesTotal - purchasesTotal;
    const name = sold?.product_name ?? bought?.product_name;
    return {
      product_id: id,
      product_name: typeof name === 'string' && name ? name : '-',
      sales: salesTotal,
      purchases: purchasesTotal,
      profit,
      ...withFormatted({ sales: salesTotal, purchases: purchasesTotal, profit }, ['sales', 'purchases', 'profit'], '_formatted'),
      margin_formatted: salesTotal > 0 ? percentText((profit / salesTotal) * 100) : '-',
    };
  });
}

/** One row per month key of any answer, ascending as text. */
function byMonth(revenue: ReportRow[], cost: ReportRow[], expenses: ReportRow[]): ReportRow[] {
  const totals = (rows: ReportRow[]) => new Map(rows.map((row) => [String(row.month), num(row.total)]));
  const [r, c, e] = [totals(revenue), totals(cost), totals(expenses)];
  const months = [...new Set([...r.keys(), ...c.keys(), ...e.keys()])].sort();
  return months.map((month) => {
    const figures = { revenue: r.get(month) ?? 0, cost: c.get(month) ?? 0, expenses: e.get(month) ?? 0 };
    const gross = figures.revenue - figures.cost;
    const net = gross - figures.expenses;
    const shown = persianDate(`${month}-01`).slice(0, 7);
    return {
      month,
      ...figures,
      gross,
      net,
      month_label: shown || month,
      ...withFormatted({ ...figures, gross, net }, ['revenue', 'cost', 'expenses', 'gross', 'net'], '_formatted'),
    };
  });
}

export async function buildProfitReport(
  from: string,
  to: string,
  options: ProfitOptions = {},
  query: ReportQuery = runReportQuery,
): Promise<ReportData> {
  const includeExpenses = options.includeExpenses !== false;
  const groupBy = options.groupBy ?? 'none';
  const range = [from, to];

  const [revenueRows, costRows, expenseRows] = await Promise.all([
    query(profitStatements.revenue, range),
    query(profitStatements.cost, range),
    includeExpenses ? query(profitStatements.expenses, range) : none(),
  ]);
  const revenue = firstTotal(revenueRows);
  const cost = firstTotal(costRows);
  const expenses = includeExpenses ? firstTotal(expenseRows) : 0;
  const gross = revenue - cost;
  const net = gross - expenses;
  const hasRevenue = revenue > 0;
  const marginGross = hasRevenue ? (gross / revenue) * 100 : null;
  const marginNet = hasRevenue ? (net / revenue) * 100 : null;
  const percent = (margin: number | null) => (margin === null ? '-' : percentText(margin));

  const summaryEntries: SummaryEntry[] = [entry('درآمد', revenue), entry('هزینه خرید', cost), entry('سود ناخالص', gross)];
  if (includeExpenses) {
    summaryEntries.push(entry('مصارف', expenses), entry('سود خالص', net), { label: 'درصد سود (خالص)', value: percent(marginNet) });
  } else {
    summaryEntries.push({ label: 'درصد سود', value: percent(marginGross) });
  }
  const sections: ReportSection[] = [{ title: 'خلاصه گزارش', type: 'summary', data: summaryEntries }];

  if (groupBy === 'product') {
    const [sales, purchases] = await Promise.all([
      query(profitStatements.productSales, range),
      query(profitStatements.productPurchases, range),
    ]);
    sections.push({
      title: 'سود بر اساس محصول',
      type: 'table',
      data: byProduct(sales, purchases),
      columns: [
        { key: 'product_name', label: 'محصول' },
        { key: 'sales_formatted', label: 'درآمد' },
        { key: 'purchases_formatted', label: 'هزینه' },
        { key: 'profit_formatted', label: 'سود' },
        { key: 'margin_formatted', label: 'درصد سود' },
      ],
    });
  } else if (groupBy === 'month') {
    const [monthRevenue, monthCost, monthExpenses] = await Promise.all([
      query(profitStatements.monthlyRevenue, range),
      query(profitStatements.monthlyCost, range),
      includeExpenses ? query(profitStatements.monthlyExpenses, range) : none(),
    ]);
    sections.push({
      title: 'سود بر اساس ماه',
      type: 'table',
      data: byMonth(monthRevenue, monthCost, monthExpenses),
      columns: [
        { key: 'month_label', label: 'ماه' },
        { key: 'revenue_formatted', label: 'درآمد' },
        { key: 'cost_formatted', label: 'هزینه خرید' },
        { key: 'gross_formatted', label: 'سود ناخالص' },
        ...(includeExpenses
          ? [
              { key: 'expenses_formatted', label: 'مصارف' },
              { key: 'net_formatted', label: 'سود خالص' },
            ]
          : []),
      ],
    });
  }

  const summary: Record<string, number> = { revenue, cost, grossProfit: gross };
  if (includeExpenses) Object.assign(summary, { expensesTotal: expenses, netProfit: net });
  if (marginGross !== null) summary.marginGross = marginGross;
  if (marginNet !== null && includeExpenses) summary.marginNet = marginNet;
  return { title: 'گزارش سود', type: 'profit', dateRange: { from, to }, summary, sections };
}
