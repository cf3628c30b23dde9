// The products report: what each product sold and what was bought of it in range.
import { entry, runReportQuery, sumOf, withFormatted } from './reportFigures';
import type { ReportData, ReportQuery } from './reportTypes';

export const productsStatements = {
  sold:
    'SELECT p.id as product_id, p.name as product_name, SUM(si.amount) as total_sold, SUM(si.total) as total_sales_amount, ' +
    'COUNT(DISTINCT si.sale_id) as sale_count FROM sale_items si JOIN sales s ON si.sale_id = s.id ' +
    'JOIN products p ON si.product_id = p.id WHERE s.date >= ? AND s.date <= ? GROUP BY p.id, p.name ' +
    'ORDER BY total_sales_amount DESC',
  bought:
    'SELECT p.id as product_id, p.name as product_name, SUM(pi.amount) as total_purchased, ' +
    'SUM(pi.total) as total_purchase_amount, COUNT(DISTINCT pi.purchase_id) as purchase_count ' +
    'FROM purchase_items pi JOIN purchases pur ON pi.purchase_id = pur.id JOIN products p ON pi.product_id = p.id ' +
    'WHERE pur.date >= ? AND pur.date <= ? GROUP BY p.id, p.name ORDER BY total_purchase_amount DESC',
};

export async function buildProductsReport(from: string, to: string, query: ReportQuery = runReportQuery): Promise<ReportData> {
  const sold = await query(productsStatements.sold, [from, to]);
  const bought = await query(productsStatements.bought, [from, to]);
  const totalSalesAmount = sumOf(sold, 'total_sales_amount');
  const totalPurchaseAmount = sumOf(bought, 'total_purchase_amount');
  return {
    title: 'گزارش محصولات',
    type: 'products',
    dateRange: { from, to },
    summary: { totalSalesAmount, totalPurchaseAmount },
    sections: [
      {
        title: 'خلاصه گزارش',
        type: 'summary',
        data: [entry('مجموع فروش محصولات', totalSalesAmount), entry('مجموع خرید محصولات', totalPurchaseAmount)],
      },
      {
        title: 'فروش محصولات',
        type: 'table',
        data: sold.map((row) => withFormatted(row, ['total_sold', 'total_sales_amount'], '_formatted')),
        columns: [
          { key: 'product_name', label: 'محصول' },
          { key: 'total_sold_formatted', label: 'تعداد فروخته شده' },
          { key: 'total_sales_amount_formatted', label: 'مبلغ فروش' },
          { key: 'sale_count', label: 'تعداد فروشات' },
        ],
      },
      {
        title: 'خرید محصولات',
        type: 'table',
        data: bought.map((row) => withFormatted(row, ['total_purchased', 'total_purchase_amount'], '_formatted')),
        columns: [
          { key: 'product_name', label: 'محصول' },
          { key: 'total_purchased_formatted', label: 'تعداد خریداری شده' },
          { key: 'total_purchase_amount_formatted', label: 'مبلغ خرید' },
          { key: 'purchase_count', label: 'تعداد خریداریها' },
        ],
      },
    ],
  };
}
