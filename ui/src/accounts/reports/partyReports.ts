// The customer and supplier reports: figures per party in range, and what stays owed by the end date.
import { entry, lookUpName, runReportQuery, sumOf, withFormatted } from './reportFigures';
import type { ReportColumn, ReportData, ReportQuery, ReportRow, ReportType } from './reportTypes';

// A sale's paid amount is kept in its own currency; times its rate it meets the base amount.
const customersMain =
  'SELECT c.id, c.full_name, COUNT(DISTINCT s.id) as sale_count, SUM(s.base_amount) as total_sales, ' +
  'SUM(s.paid_amount * s.exchange_rate) as total_paid, SUM(s.base_amount - s.paid_amount * s.exchange_rate) as total_remaining ' +
  'FROM customers c LEFT JOIN sales s ON c.id = s.customer_id AND s.date >= ? AND s.date <= ?';
const suppliersMain =
  'SELECT s.id, s.full_name, COUNT(DISTINCT p.id) as purchase_count, SUM(p.total_amount) as total_purchases ' +
  'FROM suppliers s LEFT JOIN purchases p ON s.id = p.supplier_id AND p.date >= ? AND p.date <= ?';
const receivablesMain =
  'SELECT c.id, c.full_name, COALESCE(SUM(s.base_amount), 0) as total_sales, ' +
  'COALESCE(SUM(s.paid_amount * s.exchange_rate), 0) as total_paid, ' +
  'COALESCE(SUM(s.base_amount - s.paid_amount * s.exchange_rate), 0) as total_remaining ' +
  'FROM customers c LEFT JOIN sales s ON c.id = s.customer_id AND s.date <= ?';
const payablesMain =
  'SELECT sup.id, sup.full_name, COALESCE(SUM(p.total_amount), 0) as total_purchases, ' +
  'COALESCE(paid.total_paid, 0) as total_paid, COALESCE(SUM(p.total_amount), 0) - COALESCE(paid.total_paid, 0) as total_remaining ' +
  'FROM suppliers sup LEFT JOIN purchases p ON sup.id = p.supplier_id AND p.date <= ? ' +
  'LEFT JOIN ( SELECT p2.supplier_id, SUM(pp.total) as total_paid FROM purchases p2 ' +
  'JOIN purchase_payments pp ON pp.purchase_id = p2.id WHERE p2.date <= ? GROUP BY p2.supplier_id ) paid ' +
  'ON paid.supplier_id = sup.id';

/** The main statement, narrowed to one party when an id is given. */
const narrowed = (main: string, idColumn: string, tail: string, id: number | null | undefined) =>
  `${main}${id === null || id === undefined ? '' : ` WHERE ${idColumn} = ?`} ${tail}`;

export const partyStatements = {
  customers: (id?: number | null) =>
    narrowed(customersMain, 'c.id', 'GROUP BY c.id, c.full_name HAVING sale_count > 0 ORDER BY total_sales DESC', id),
  suppliers: (id?: number | null) =>
    narrowed(suppliersMain, 's.id', 'GROUP BY s.id, s.full_name HAVING purchase_count > 0 ORDER BY total_purchases DESC', id),
  receivables: (id?: number | null) =>
    narrowed(receivablesMain, 'c.id', 'GROUP BY c.id, c.full_name HAVING total_remaining > 0 ORDER BY total_remaining DESC', id),
  payables: (id?: number | null) =>
    narrowed(
      payablesMain,
      'sup.id',
      'GROUP BY sup.id, sup.full_name, paid.total_paid HAVING total_remaining > 0 ORDER BY total_remaining DESC',
      id,
    ),
};

interface PartyLayout {
  type: ReportType;
  table: 'customers' | 'suppliers';
  /** The date parameters before the id. */
  dates: (from: string, to: string) => string[];
  titleFor: string;
  generalTitle: string;
  /** The summary's figures after totalCount: key, column summed, label. */
  figures: [string, string, string][];
  summaryTitle: string;
  countLabel: string;
  listTitle: string;
  columns: ReportColumn[];
}

const layouts: Record<'customers' | 'suppliers' | 'receivables' | 'payables', PartyLayout> = {
  customers: {
    type: 'customers',
    table: 'customers',
    dates: (from, to) => [from, to],
    titleFor: 'گزارش مشتری: ',
    generalTitle: 'گزارش مشتریان',
    figures: [
      ['totalSales', 'total_sales', 'مجموع فروشات'],
      ['totalPaid', 'total_paid', 'مجموع پرداخت شده'],
      ['totalRemaining', 'total_remaining', 'مجموع باقیمانده'],
    ],
    summaryTitle: 'خلاصه گزارش',
    countLabel: 'تعداد مشتریان',
    listTitle: 'لیست مشتریان',
    columns: [
      { key: 'full_name', label: 'نام مشتری' },
      { key: 'sale_count_formatted', label: 'تعداد فروشات' },
      { key: 'total_sales_formatted', label: 'مجموع فروشات' },
      { key: 'total_paid_formatted', label: 'پرداخت شده' },
      { key: 'total_remaining_formatted', label: 'باقیمانده' },
    ],
  },
  suppliers: {
    type: 'suppliers',
    table: 'suppliers',
    dates: (from, to) => [from, to],
    titleFor: 'گزارش تمویلکننده: ',
    generalTitle: 'گزارش تمویلکنندگان',
    figures: [['totalPurchases', 'total_purchases', 'مجموع خریداریها']],
    summaryTitle: 'خلاصه گزارش',
    countLabel: 'تعداد تمویلکنندگان',
    listTitle: 'لیست تمویلکنندگان',
    columns: [
      { key: 'full_name', label: 'نام تمویلکننده' },
      { key: 'purchase_count_formatted', label: 'تعداد خریداریها' },
      { key: 'total_purchases_formatted', label: 'مجموع خریداریها' },
    ],
  },
  receivables: {
    type: 'receivables',
    table: 'customers',
    dates: (_from, to) => [to],
    titleFor: 'لیست مطالبات: ',
    generalTitle: 'لیست مطالبات (مشتریان)',
    figures: [
      ['totalSales', 'total_sales', 'مجموع فروشات'],
      ['totalPaid', 'total_paid', 'مجموع پرداخت شده'],
      ['totalRemaining', 'total_remaining', 'مجموع مطالبات (باقیمانده)'],
    ],
    summaryTitle: 'خلاصه',
    countLabel: 'تعداد مشتریان با مانده',
    listTitle: 'لیست مطالبات (مشتریان)',
    columns: [
      { key: 'full_name', label: 'نام مشتری' },
      { key: 'total_sales_formatted', label: 'مجموع فروشات' },
      { key: 'total_paid_formatted', label: 'پرداخت شده' },
      { key: 'total_remaining_formatted', label: 'باقیمانده (مطالبه)' },
    ],
  },
  payables: {
    type: 'payables',
    table: 'suppliers',
    dates: (_from, to) => [to, to],
    titleFor: 'لیست بدهیها: ',
    generalTitle: 'لیست بدهیها (تمویلکنندگان)',
    figures: [
      ['totalPurchases', 'total_purchases', 'مجموع خریداریها'],
      ['totalPaid', 'total_paid', 'مجموع پرداخت شده'],
      ['totalRemaining', 'total_remaining', 'مجموع بدهیها (باقیمانده)'],
    ],
    summaryTitle: 'خلاصه',
    countLabel: 'تعداد تمویلکنندگان با مانده',
    listTitle: 'لیست بدهیها (تمویلکنندگان)',
    columns: [
      { key: 'full_name', label: 'نام تمویلکننده' },
      { key: 'total_purchases_formatted', label: 'مجموع خریداریها' },
      { key: 'total_paid_formatted', label: 'پرداخت شده' },
      { key: 'total_remaining_formatted', label: 'باقیمانده (بدهی)' },
    ],
  },
};

/** Every numeric field a row of these reports carries gains its formatted text. */
const numericFields = ['sale_count', 'purchase_count', 'total_sales', 'total_paid', 'total_remaining', 'total_purchases'];
const formatRow = (row: ReportRow) =>
  withFormatted(row, numericFields.filter((key) => key in row), '_formatted');

async function buildPartyReport(
  kind: keyof typeof layouts,
  from: string,
  to: string,
  id: number | null | undefined,
  query: ReportQuery,
): Promise<ReportData> {
  const layout = layouts[kind];
  const name = await lookUpName(query, layout.table, id);
  const hasId = id !== null && id !== undefined;
  const rows = await query(partyStatements[kind](id), [...layout.dates(from, to), ...(hasId ? [id] : [])]);
  const sums = layout.figures.map(([key, column, label]) => ({ key, label, value: sumOf(rows, column) }));

  return {
    title: hasId && name ? layout.titleFor + name : layout.generalTitle,
    type: layout.type,
    dateRange: { from, to },
    summary: Object.fromEntries([['totalCount', rows.length], ...sums.map((s) => [s.key, s.value])]),
    sections: [
      {
        title: layout.summaryTitle,
        type: 'summary',
        data: [entry(layout.countLabel, rows.length), ...sums.map((s) => entry(s.label, s.value))],
      },
      { title: layout.listTitle, type: 'table', data: rows.map(formatRow), columns: layout.columns },
    ],
  };
}

type PartyBuilder = (from: string, to: string, id?: number | null, query?: ReportQuery) => Promise<ReportData>;

const partyBuilder =
  (kind: keyof typeof layouts): PartyBuilder =>
  (from, to, id = null, query = runReportQuery) =>
    buildPartyReport(kind, from, to, id, query);

export const buildCustomersReport = partyBuilder('customers');
export const buildSuppliersReport = partyBuilder('suppliers');
export const buildReceivablesReport = partyBuilder('receivables');
export const buildPayablesReport = partyBuilder('payables');
