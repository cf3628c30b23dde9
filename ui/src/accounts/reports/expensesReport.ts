// The expenses report: expenses in range, grouped by their type.
import { entry, formatted, persianDate, runReportQuery, sumOf, withFormatted } from './reportFigures';
import type { ReportData, ReportQuery, ReportRow } from './reportTypes';

export const expensesStatement =
  'SELECT e.id, e.date, et.name as expense_type_name, e.amount, e.currency, e.rate, e.total, e.bill_no, e.description ' +
  'FROM expenses e LEFT JOIN expense_types et ON e.expense_type_id = et.id ' +
  'WHERE e.date >= ? AND e.date <= ? ORDER BY e.date DESC, e.id DESC';

const untyped = 'بدون دستهبندی';

/** One row per type, in the order its first expense comes. */
function groupByType(rows: ReportRow[]): ReportRow[] {
  const groups = new Map<string, ReportRow[]>();
  for (const row of rows) {
    const name = typeof row.expense_type_name === 'string' && row.expense_type_name ? row.expense_type_name : untyped;
    groups.set(name, [...(groups.get(name) ?? []), row]);
  }
  return [...groups].map(([name, members]) => ({
    expense_type: name,
    count: members.length,
    total: formatted(sumOf(members, 'total')),
  }));
}

export async function buildExpensesReport(from: string, to: string, query: ReportQuery = runReportQuery): Promise<ReportData> {
  const rows = await query(expensesStatement, [from, to]);
  const totalAmount = sumOf(rows, 'total');
  return {
    title: 'گزارش مصارف',
    type: 'expenses',
    dateRange: { from, to },
    summary: { totalCount: rows.length, totalAmount },
    sections: [
      {
        title: 'خلاصه گزارش',
        type: 'summary',
        data: [entry('تعداد کل مصارف', rows.length), entry('مجموع مبلغ', totalAmount)],
      },
      {
        title: 'خلاصه بر اساس نوع',
        type: 'table',
        data: groupByType(rows),
        columns: [
          { key: 'expense_type', label: 'نوع مصارف' },
          { key: 'count', label: 'تعداد' },
          { key: 'total', label: 'مجموع' },
        ],
      },
      {
        title: 'لیست مصارف',
        type: 'table',
        data: rows.map((row) => ({ ...withFormatted(row, ['amount', 'total'], '_formatted'), date_persian: persianDate(row.date) })),
        columns: [
          { key: 'id', label: 'شماره' },
          { key: 'date_persian', label: 'تاریخ' },
          { key: 'expense_type_name', label: 'نوع' },
          { key: 'amount_formatted', label: 'مبلغ' },
          { key: 'currency', label: 'ارز' },
          { key: 'total_formatted', label: 'جمع' },
          { key: 'bill_no', label: 'شماره بیل' },
          { key: 'description', label: 'توضیحات' },
        ],
      },
    ],
  };
}
