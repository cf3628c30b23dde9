// The account-transactions report: deposits and withdrawals in range.
import { entry, num, persianDate, runReportQuery, withFormatted } from './reportFigures';
import type { ReportData, ReportQuery } from './reportTypes';

export const accountsStatement =
  'SELECT at.id, at.transaction_date, a.name as account_name, at.transaction_type, at.amount, at.currency, at.rate, ' +
  'at.total, at.notes FROM account_transactions at LEFT JOIN accounts a ON at.account_id = a.id ' +
  'WHERE at.transaction_date >= ? AND at.transaction_date <= ? ORDER BY at.transaction_date DESC, at.id DESC';

export async function buildAccountsReport(from: string, to: string, query: ReportQuery = runReportQuery): Promise<ReportData> {
  const rows = await query(accountsStatement, [from, to]);
  let totalDeposits = 0;
  let totalWithdrawals = 0;
  for (const row of rows) {
    if (row.transaction_type === 'deposit') totalDeposits += num(row.total);
    else if (row.transaction_type === 'withdraw') totalWithdrawals += num(row.total);
  }
  return {
    title: 'گزارش حسابها',
    type: 'accounts',
    dateRange: { from, to },
    summary: { totalCount: rows.length, totalDeposits, totalWithdrawals },
    sections: [
      {
        title: 'خلاصه گزارش',
        type: 'summary',
        data: [
          entry('تعداد کل تراکنشها', rows.length),
          entry('مجموع واریزها', totalDeposits),
          entry('مجموع برداشتها', totalWithdrawals),
        ],
      },
      {
        title: 'لیست تراکنشها',
        type: 'table',
        data: rows.map((row) => ({
          ...withFormatted(row, ['amount', 'total'], '_formatted'),
          transaction_date_persian: persianDate(row.transaction_date),
          transaction_type_label: row.transaction_type === 'deposit' ? 'واریز' : 'برداشت',
        })),
        columns: [
          { key: 'id', label: 'شماره' },
          { key: 'transaction_date_persian', label: 'تاریخ' },
          { key: 'account_name', label: 'حساب' },
          { key: 'transaction_type_label', label: 'نوع' },
          { key: 'amount_formatted', label: 'مبلغ' },
          { key: 'currency', label: 'ارز' },
          { key: 'total_formatted', label: 'جمع' },
          { key: 'notes', label: 'توضیحات' },
        ],
      },
    ],
  };
}
