import ExcelJS from 'exceljs';
import { describe, expect, it } from 'vitest';
import { buildAccountsReport } from './accountsReport';
import { buildExpensesReport, expensesStatement } from './expensesReport';
import { buildReceivablesReport, partyStatements } from './partyReports';
import { buildProfitReport, profitStatements } from './profitReport';
import { buildReportWorkbook } from './reportExport';
import { reportFileName, sanitizeFileName, sanitizeSheetName, toCellValue } from '../../kit/workbook';
import { buildReport } from './reportBuilders';
import { buildSalesReport, salesStatements } from './salesReports';
import { timeRangePresets } from '../../kit/timeRangePresets';
import type { ReportData, ReportQuery, ReportRow } from './reportTypes';

/** Canned answers by statement text; records every call. */
function cannedQuery(answers: Map<string, ReportRow[]>) {
  const calls: { sql: string; params: unknown[] }[] = [];
  const query: ReportQuery = async (sql, params) => {
    calls.push({ sql, params });
    return answers.get(sql) ?? [];
  };
  return { query, calls };
}

const tableRows = (report: ReportData, title: string) => {
  const section = report.sections.find((s) => s.title === title);
  if (!section || section.type !== 'table') throw new Error(`no table ${title}`);
  return section.data;
};
const summaryValues = (report: ReportData) => {
  const section = report.sections[0];
  if (section.type !== 'summary') throw new Error('no summary');
  return Object.fromEntries(section.data.map((e) => [e.label, e.value]));
};

const sale = { id: 7, date: '2024-03-20', customer_name: 'احمد', total_amount: 1000, base_amount: 1000, paid_amount: 400, remaining_amount: 600, currency_name: 'افغانی' };

describe('report builders', () => {
  it('sales: a 1000 sale paid 400 shows 600 left; lines and payments run over the same range', async () => {
    const { query, calls } = cannedQuery(
      new Map([
        [salesStatements.main, [sale]],
        [salesStatements.lines, [{ sale_id: 7, per_price: 250, amount: 4, total: 1000 }]],
        [salesStatements.payments, [{ sale_id: 7, amount: 400, base_amount: 400, payment_date: '2024-03-21' }]],
      ]),
    );
    const report = await buildSalesReport('2024-03-01', '2024-03-31', query);
    expect(calls.map((c) => c.params)).toEqual([['2024-03-01', '2024-03-31'], ['2024-03-01', '2024-03-31'], ['2024-03-01', '2024-03-31']]);
    expect(report.summary).toEqual({ totalCount: 1, totalAmount: 1000, paidAmount: 400, remainingAmount: 600 });
    expect(tableRows(report, 'لیست فروشات')[0]).toMatchObject({
      date_persian: '1403/01/01',
      base_amount_formatted: '1,000',
      paid_amount_formatted: '400',
      remaining_amount_formatted: '600',
    });
    expect(tableRows(report, 'اقلام فروش')[0]).toMatchObject({ per_price: '250', amount: '4', total: '1,000' });
    expect(tableRows(report, 'پرداختهای فروش')[0]).toMatchObject({ payment_date: '1403/01/02', amount: '400' });
    expect(summaryValues(report)['مبلغ باقیمانده']).toBe('600');
  });

  it('sales: no rows runs only the main statement; nulls count as 0 and format as 0', async () => {
    const empty = cannedQuery(new Map());
    const report = await buildSalesReport('2024-01-01', '2024-01-01', empty.query);
    expect(empty.calls).toHaveLength(1);
    expect(report.summary).toEqual({ totalCount: 0, totalAmount: 0, paidAmount: 0, remainingAmount: 0 });
    expect(report.sections.slice(1).map((s) => s.data.length)).toEqual([0, 0, 0]);

    const nulls = cannedQuery(new Map([[salesStatements.main, [{ ...sale, base_amount: null, paid_amount: null, date: null }, sale]]]));
    const withNulls = await buildSalesReport('2024-01-01', '2024-12-31', nulls.query);
    expect(withNulls.summary.totalAmount).toBe(1000);
    expect(tableRows(withNulls, 'لیست فروشات')[0]).toMatchObject({ base_amount_formatted: '0', paid_amount_formatted: '0', date_persian: '' });
  });

  it('sales: a paid figure meets the base amount at the sale\'s rate', () => {
    expect(salesStatements.main).toContain('(s.paid_amount * s.exchange_rate) as paid_amount');
    expect(partyStatements.receivables()).toContain('SUM(s.base_amount - s.paid_amount * s.exchange_rate)');
    expect(salesStatements.lines).not.toContain('IN (');
  });

  it('accounts: another type is labelled "برداشت" and counted in neither sum', async () => {
    const rows = [
      { id: 1, transaction_type: 'deposit', total: 500, transaction_date: '2024-03-20' },
      { id: 2, transaction_type: 'withdraw', total: 200 },
      { id: 3, transaction_type: 'transfer', total: 50 },
    ];
    const report = await buildAccountsReport('a', 'b', async () => rows);
    expect(report.summary).toEqual({ totalCount: 3, totalDeposits: 500, totalWithdrawals: 200 });
    expect(tableRows(report, 'لیست تراکنشها').map((r) => r.transaction_type_label)).toEqual(['واریز', 'برداشت', 'برداشت']);
  });

  it('expenses: groups keep the order of their first rows; no type goes under "بدون دستهبندی"', async () => {
    const rows = [
      { id: 1, expense_type_name: 'کرایه', total: 100 },
      { id: 2, expense_type_name: null, total: 30.5 },
      { id: 3, expense_type_name: 'کرایه', total: 1000 },
    ];
    const report = await buildExpensesReport('a', 'b', cannedQuery(new Map([[expensesStatement, rows]])).query);
    expect(tableRows(report, 'خلاصه بر اساس نوع')).toEqual([
      { expense_type: 'کرایه', count: 2, total: '1,100' },
      { expense_type: 'بدون دستهبندی', count: 1, total: '30.5' },
    ]);
    expect(report.summary).toEqual({ totalCount: 3, totalAmount: 1130.5 });
  });

  it.each([
    ['with expenses', { includeExpenses: true }, 2000, '15٪', { revenue: 2000, cost: 1500, grossProfit: 500, expensesTotal: 200, netProfit: 300, marginGross: 25, marginNet: 15 }],
    ['revenue 0', { includeExpenses: true }, 0, '-', { revenue: 0, cost: 1500, grossProfit: -1500, expensesTotal: 200, netProfit: -1700 }],
    ['without expenses', { includeExpenses: false }, 2000, '25٪', { revenue: 2000, cost: 1500, grossProfit: 500, marginGross: 25 }],
  ])('profit %s', async (_, options, revenue, percent, summary) => {
    const { query, calls } = cannedQuery(
      new Map([
        [profitStatements.revenue, [{ total: revenue }]],
        [profitStatements.cost, [{ total: 1500 }]],
        [profitStatements.expenses, [{ total: 200 }]],
      ]),
    );
    const report = await buildProfitReport('a', 'b', options, query);
    expect(report.summary).toEqual(summary);
    const values = summaryValues(report);
    expect(values[options.includeExpenses ? 'درصد سود (خالص)' : 'درصد سود']).toBe(percent);
    expect(calls).toHaveLength(options.includeExpenses ? 3 : 2);
    expect(report.sections).toHaveLength(1);
  });

  it('profit by product: sold products by id, then those only bought; by month: the union of months', async () => {
    const { query } = cannedQuery(
      new Map([
        [profitStatements.productSales, [{ product_id: 9, product_name: 'ب', total_sales_amount: 300 }, { product_id: 2, product_name: 'الف', total_sales_amount: 100 }]],
        [profitStatements.productPurchases, [{ product_id: 5, product_name: 'ج', total_purchase_amount: 40 }, { product_id: 2, product_name: 'الف', total_purchase_amount: 80 }]],
        [profitStatements.monthlyRevenue, [{ month: '2024-04', total: 10 }]],
        [profitStatements.monthlyCost, [{ month: '2024-03', total: 4 }]],
      ]),
    );
    const products = await buildProfitReport('a', 'b', { groupBy: 'product' }, query);
    expect(tableRows(products, 'سود بر اساس محصول').map((r) => [r.product_id, r.profit_formatted, r.margin_formatted])).toEqual([
      [2, '20', '20٪'],
      [9, '300', '100٪'],
      [5, '-40', '-'],
    ]);
    const months = await buildProfitReport('a', 'b', { groupBy: 'month', includeExpenses: false }, query);
    const monthSection = months.sections[1];
    expect(monthSection.type === 'table' && monthSection.columns.map((c) => c.key)).not.toContain('net_formatted');
    expect(tableRows(months, 'سود بر اساس ماه').map((r) => [r.month_label, r.gross_formatted])).toEqual([
      ['1402/12', '-4'],
      ['1403/01', '10'],
    ]);
  });

  it('receivables: a chosen customer is passed as a number and named in the title', async () => {
    const { query, calls } = cannedQuery(new Map([['SELECT full_name FROM customers WHERE id = ?', [{ full_name: 'کریم' }]]]));
    const report = await buildReceivablesReport('2024-01-01', '2024-02-01', 4, query);
    expect(report.title).toBe('لیست مطالبات: کریم');
    expect(calls[1].params).toEqual(['2024-02-01', 4]);
    expect(calls[1].sql).toMatch(/ WHERE c\.id = \? GROUP BY/);
  });

  it('an unknown report type is refused', async () => {
    await expect(buildReport('nope', { from: 'a', to: 'b', customerId: null, supplierId: null, profit: {} })).rejects.toThrow('نوع گزارش نامعتبر است');
  });
});

describe('timeRangePresets', () => {
  const range = (id: string, now: Date) => timeRangePresets.find((p) => p.id === id)!.range(now);
  it.each([
    ['3m', new Date(2024, 4, 31), { from: '2024-02-29', to: '2024-05-31' }],
    ['6m', new Date(2023, 7, 31), { from: '2023-02-28', to: '2023-08-31' }],
    ['month', new Date(2024, 5, 1), { from: '2024-06-01', to: '2024-06-01' }],
    ['week', new Date(2024, 2, 3), { from: '2024-02-26', to: '2024-03-03' }],
    ['year', new Date(2024, 2, 3), { from: '2024-01-01', to: '2024-03-03' }],
    ['today', new Date(2024, 0, 9, 23, 59), { from: '2024-01-09', to: '2024-01-09' }],
  ])('%s on %s', (id, now, expected) => {
    expect(range(id, now)).toEqual(expected);
  });
});

describe('export naming', () => {
  it.each([
    [sanitizeFileName, 'گزارش مشتری: احمد', 'گزارش مشتری احمد'],
    [sanitizeFileName, ' a\\b/c:d*e?f"g<h>i|j ', 'abcdefghij'],
    [sanitizeFileName, '  ?: ', 'report'],
    [sanitizeFileName, 12, 'report'],
    [sanitizeSheetName, '[a]:b*?/\\c', 'abc'],
    [sanitizeSheetName, 'x'.repeat(40), 'x'.repeat(31)],
    [sanitizeSheetName, null, ''],
    [toCellValue, null, ''],
    [toCellValue, undefined, ''],
    [toCellValue, 0, 0],
    [toCellValue, true, 'true'],
  ])('%o(%o)', (fn, input, expected) => {
    expect((fn as (v: unknown) => unknown)(input)).toEqual(expected);
  });

  it('the file name carries the UTC date', () => {
    expect(reportFileName('گزارش فروشات', new Date(Date.UTC(2024, 2, 20, 23, 30)))).toBe('گزارش-گزارش فروشات-2024-03-20.xlsx');
  });
});

describe('exportReportToExcel workbook', () => {
  const written = async (report: ReportData) => {
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(await buildReportWorkbook(report).xlsx.writeBuffer());
    return book;
  };
  const values = (sheet: ExcelJS.Worksheet) =>
    Array.from(sheet.getSheetValues().slice(1), (row) => (Array.isArray(row) ? row.slice(1) : []));

  it('sales: the first sheet, then a sheet per section with rows; an empty table gets none', async () => {
    const { query } = cannedQuery(new Map([[salesStatements.main, [sale]], [salesStatements.lines, [{ sale_id: 7, total: 1000 }]]]));
    const book = await written(await buildSalesReport('2024-03-01', '2024-03-31', query));
    expect(book.worksheets.map((s) => s.name)).toEqual(['خلاصه', 'خلاصه گزارش', 'لیست فروشات', 'اقلام فروش']);
    expect(values(book.worksheets[0])).toEqual([
      ['گزارش', 'گزارش فروشات'],
      ['از تاریخ', '1402/12/11'],
      ['تا تاریخ', '1403/01/12'],
      [],
      ['خلاصه', ''],
      ['تعداد کل', 1],
      ['مجموع مبلغ', 1000],
      ['مبلغ پرداخت شده', 400],
      ['مبلغ باقیمانده', 600],
    ]);
    expect(values(book.worksheets[2])[1]).toEqual([7, '1403/01/01', 'احمد', '1,000', '400', '600', 'افغانی']);
  });

  it('receivables: its summary section, titled like the first sheet, goes to "خلاصه 1"', async () => {
    const { query } = cannedQuery(new Map([[partyStatements.receivables(), [{ full_name: 'کریم', total_sales: 70, total_paid: 0, total_remaining: 70 }]]]));
    const book = await written(await buildReceivablesReport('2024-01-01', '2024-02-01', null, query));
    expect(book.worksheets.map((s) => s.name)).toEqual(['خلاصه', 'خلاصه 1', 'لیست مطالبات (مشتریان)']);
    expect(values(book.worksheets[1])[0]).toEqual(['عنوان', 'مقدار']);
  });
});
