// The purchases report: purchases in range, their lines and their payments.
import { entry, persianDate, runReportQuery, sumOf, withFormatted } from './reportFigures';
import type { ReportData, ReportQuery } from './reportTypes';

const inRange = 'WHERE p.date >= ? AND p.date <= ?';

// Lines and payments follow the purchases' own date condition rather than an id list,
// which the server refuses past 65,535 placeholders.
export const purchasesStatements = {
  main:
    'SELECT p.id, p.date, s.full_name as supplier_name, p.total_amount, p.notes, curr.name as currency_name ' +
    'FROM purchases p LEFT JOIN suppliers s ON p.supplier_id = s.id LEFT JOIN currencies curr ON p.currency_id = curr.id ' +
    `${inRange} ORDER BY p.date DESC, p.id DESC`,
  lines:
    'SELECT pi.purchase_id, pi.product_id, pr.name as product_name, pi.per_price, pi.amount, pi.total, u.name as unit_name ' +
    'FROM purchase_items pi JOIN purchases p ON pi.purchase_id = p.id LEFT JOIN products pr ON pi.product_id = pr.id ' +
    `LEFT JOIN units u ON pi.unit_id = u.id ${inRange} ORDER BY pi.purchase_id, pi.id`,
  payments:
    'SELECT pp.purchase_id, pp.amount, pp.total, pp.date as payment_date, a.name as account_name, pp.currency ' +
    'FROM purchase_payments pp JOIN purchases p ON pp.purchase_id = p.id LEFT JOIN accounts a ON pp.account_id = a.id ' +
    `${inRange} ORDER BY pp.purchase_id, pp.date`,
};

export async function buildPurchasesReport(from: string, to: string, query: ReportQuery = runReportQuery): Promise<ReportData> {
  const main = await query(purchasesStatements.main, [from, to]);
  const lines = main.length > 0 ? await query(purchasesStatements.lines, [from, to]) : [];
  const payments = main.length > 0 ? await query(purchasesStatements.payments, [from, to]) : [];
  const totalAmount = sumOf(main, 'total_amount');

  return {
    title: 'گزارش خریداریها',
    type: 'purchases',
    dateRange: { from, to },
    summary: { totalCount: main.length, totalAmount },
    sections: [
      {
        title: 'خلاصه گزارش',
        type: 'summary',
        data: [entry('تعداد کل خریداریها', main.length), entry('مجموع مبلغ', totalAmount)],
      },
      {
        title: 'لیست خریداریها',
        type: 'table',
        data: main.map((row) => ({ ...withFormatted(row, ['total_amount'], '_formatted'), date_persian: persianDate(row.date) })),
        columns: [
          { key: 'id', label: 'شماره' },
          { key: 'date_persian', label: 'تاریخ' },
          { key: 'supplier_name', label: 'تمویلکننده' },
          { key: 'total_amount_formatted', label: 'مبلغ کل' },
          { key: 'currency_name', label: 'ارز' },
        ],
      },
      {
        title: 'اقلام خریداری',
        type: 'table',
        data: lines.map((row) => withFormatted(row, ['per_price', 'amount', 'total'])),
        columns: [
          { key: 'purchase_id', label: 'شماره خریداری' },
          { key: 'product_name', label: 'محصول' },
          { key: 'amount', label: 'تعداد' },
          { key: 'unit_name', label: 'واحد' },
          { key: 'per_price', label: 'قیمت واحد' },
          { key: 'total', label: 'جمع' },
        ],
      },
      {
        title: 'پرداختهای خریداری',
        type: 'table',
        data: payments.map((row) => ({
          ...withFormatted(row, ['amount', 'total']),
          payment_date: persianDate(row.payment_date),
        })),
        columns: [
          { key: 'purchase_id', label: 'شماره خریداری' },
          { key: 'payment_date', label: 'تاریخ پرداخت' },
          { key: 'amount', label: 'مبلغ' },
          { key: 'total', label: 'جمع' },
          { key: 'account_name', label: 'حساب' },
          { key: 'currency', label: 'ارز' },
        ],
      },
    ],
  };
}
