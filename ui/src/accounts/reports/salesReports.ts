// The sales and services reports: documents in range, their lines and their payments.
import { entry, formatted, persianDate, runReportQuery, sumOf, withFormatted } from './reportFigures';
import type { ReportColumn, ReportData, ReportQuery } from './reportTypes';

// A sale's paid amount is kept in its own currency; times its rate it meets the base amount.
const saleColumns =
  'SELECT s.id, s.date, c.full_name as customer_name, s.total_amount, s.base_amount, ' +
  '(s.paid_amount * s.exchange_rate) as paid_amount, (s.base_amount - s.paid_amount * s.exchange_rate) as remaining_amount, ' +
  's.notes, curr.name as currency_name, s.exchange_rate FROM sales s ' +
  'LEFT JOIN customers c ON s.customer_id = c.id LEFT JOIN currencies curr ON s.currency_id = curr.id ';
const inRange = 'WHERE s.date >= ? AND s.date <= ?';
const hasServices = ' AND EXISTS (SELECT 1 FROM sale_service_items ssi2 WHERE ssi2.sale_id = s.id)';
const newestFirst = ' ORDER BY s.date DESC, s.id DESC';
// Lines and payments are read by the documents' own date condition rather than an id list,
// which the server refuses past 65,535 placeholders.
const paymentColumns = (idAlias: string) =>
  `SELECT sp.sale_id${idAlias}, sp.amount, sp.base_amount, sp.date as payment_date, a.name as account_name, ` +
  'curr.name as currency_name FROM sale_payments sp JOIN sales s ON sp.sale_id = s.id ' +
  'LEFT JOIN accounts a ON sp.account_id = a.id LEFT JOIN currencies curr ON sp.currency_id = curr.id ';

export const salesStatements = {
  main: saleColumns + inRange + newestFirst,
  lines:
    'SELECT si.sale_id, si.product_id, p.name as product_name, si.per_price, si.amount, si.total, u.name as unit_name ' +
    'FROM sale_items si JOIN sales s ON si.sale_id = s.id LEFT JOIN products p ON si.product_id = p.id ' +
    `LEFT JOIN units u ON si.unit_id = u.id ${inRange} ORDER BY si.sale_id, si.id`,
  payments: paymentColumns('') + inRange + ' ORDER BY sp.sale_id, sp.date',
};

// Services sold are the service lines of sales: a sale with such lines is a service document.
export const servicesStatements = {
  main: saleColumns + inRange + hasServices + newestFirst,
  lines:
    'SELECT ssi.sale_id AS service_id, ssi.name AS item_name, ssi.price, ssi.quantity, ssi.total ' +
    `FROM sale_service_items ssi JOIN sales s ON ssi.sale_id = s.id ${inRange} ORDER BY ssi.sale_id, ssi.id`,
  payments: paymentColumns(' AS service_id') + inRange + hasServices + ' ORDER BY sp.sale_id, sp.date',
};

interface SaleLikeLayout {
  title: string;
  type: 'sales' | 'services';
  statements: typeof salesStatements;
  countLabel: string;
  listTitle: string;
  linesTitle: string;
  lineNumbers: string[];
  lineColumns: ReportColumn[];
  paymentsTitle: string;
  paymentColumns: ReportColumn[];
}

const documentColumns: ReportColumn[] = [
  { key: 'id', label: 'شماره' },
  { key: 'date_persian', label: 'تاریخ' },
  { key: 'customer_name', label: 'مشتری' },
  { key: 'base_amount_formatted', label: 'مبلغ کل' },
  { key: 'paid_amount_formatted', label: 'پرداخت شده' },
  { key: 'remaining_amount_formatted', label: 'باقیمانده' },
  { key: 'currency_name', label: 'ارز' },
];

const salePaymentColumns = (idKey: string, idLabel: string): ReportColumn[] => [
  { key: idKey, label: idLabel },
  { key: 'payment_date', label: 'تاریخ پرداخت' },
  { key: 'amount', label: 'مبلغ' },
  { key: 'base_amount', label: 'مبلغ پایه' },
  { key: 'account_name', label: 'حساب' },
  { key: 'currency_name', label: 'ارز' },
];

const salesLayout: SaleLikeLayout = {
  title: 'گزارش فروشات',
  type: 'sales',
  statements: salesStatements,
  countLabel: 'تعداد کل فروشات',
  listTitle: 'لیست فروشات',
  linesTitle: 'اقلام فروش',
  lineNumbers: ['per_price', 'amount', 'total'],
  lineColumns: [
    { key: 'sale_id', label: 'شماره فروش' },
    { key: 'product_name', label: 'محصول' },
    { key: 'amount', label: 'تعداد' },
    { key: 'unit_name', label: 'واحد' },
    { key: 'per_price', label: 'قیمت واحد' },
    { key: 'total', label: 'جمع' },
  ],
  paymentsTitle: 'پرداختهای فروش',
  paymentColumns: salePaymentColumns('sale_id', 'شماره فروش'),
};

const servicesLayout: SaleLikeLayout = {
  title: 'گزارش خدمات',
  type: 'services',
  statements: servicesStatements,
  countLabel: 'تعداد کل خدمات',
  listTitle: 'لیست خدمات',
  linesTitle: 'اقلام خدمات',
  lineNumbers: ['price', 'quantity', 'total'],
  lineColumns: [
    { key: 'service_id', label: 'شماره خدمت' },
    { key: 'item_name', label: 'نام آیتم' },
    { key: 'quantity', label: 'مقدار' },
    { key: 'price', label: 'قیمت واحد' },
    { key: 'total', label: 'جمع' },
  ],
  paymentsTitle: 'پرداختهای خدمات',
  paymentColumns: salePaymentColumns('service_id', 'شماره خدمت'),
};

async function buildSaleLikeReport(layout: SaleLikeLayout, query: ReportQuery, from: string, to: string): Promise<ReportData> {
  const main = await query(layout.statements.main, [from, to]);
  const lines = main.length > 0 ? await query(layout.statements.lines, [from, to]) : [];
  const payments = main.length > 0 ? await query(layout.statements.payments, [from, to]) : [];

  const totalAmount = sumOf(main, 'base_amount');
  const paidAmount = sumOf(main, 'paid_amount');
  const remainingAmount = totalAmount - paidAmount;

  const rows = main.map((row) => ({
    ...withFormatted(row, ['total_amount', 'base_amount', 'paid_amount', 'remaining_amount'], '_formatted'),
    date_persian: persianDate(row.date),
  }));
  const lineRows = lines.map((row) => withFormatted(row, layout.lineNumbers));
  const paymentRows = payments.map((row) => ({
    ...row,
    payment_date: persianDate(row.payment_date),
    amount: formatted(row.amount),
    base_amount: formatted(row.base_amount),
  }));

  return {
    title: layout.title,
    type: layout.type,
    dateRange: { from, to },
    summary: { totalCount: main.length, totalAmount, paidAmount, remainingAmount },
    sections: [
      {
        title: 'خلاصه گزارش',
        type: 'summary',
        data: [
          entry(layout.countLabel, main.length),
          entry('مجموع مبلغ', totalAmount),
          entry('مبلغ پرداخت شده', paidAmount),
          entry('مبلغ باقیمانده', remainingAmount),
        ],
      },
      { title: layout.listTitle, type: 'table', data: rows, columns: documentColumns },
      { title: layout.linesTitle, type: 'table', data: lineRows, columns: layout.lineColumns },
      { title: layout.paymentsTitle, type: 'table', data: paymentRows, columns: layout.paymentColumns },
    ],
  };
}

export const buildSalesReport = (from: string, to: string, query: ReportQuery = runReportQuery) =>
  buildSaleLikeReport(salesLayout, query, from, to);

export const buildServicesReport = (from: string, to: string, query: ReportQuery = runReportQuery) =>
  buildSaleLikeReport(servicesLayout, query, from, to);
