// Which builder answers each report type, with the choices the screen offers.
import { buildAccountsReport } from './accountsReport';
import { buildExpensesReport } from './expensesReport';
import { buildCustomersReport, buildPayablesReport, buildReceivablesReport, buildSuppliersReport } from './partyReports';
import { buildProductsReport } from './productsReport';
import { buildProfitReport, type ProfitOptions } from './profitReport';
import { buildPurchasesReport } from './purchasesReport';
import { buildSalesReport, buildServicesReport } from './salesReports';
import { runReportQuery } from './reportFigures';
import type { ReportData, ReportQuery } from './reportTypes';

export interface ReportChoices {
  from: string;
  to: string;
  customerId: number | null;
  supplierId: number | null;
  profit: ProfitOptions;
}

type Builder = (choices: ReportChoices, query: ReportQuery) => Promise<ReportData>;

const builders: Record<string, Builder> = {
  sales: (c, q) => buildSalesReport(c.from, c.to, q),
  services: (c, q) => buildServicesReport(c.from, c.to, q),
  purchases: (c, q) => buildPurchasesReport(c.from, c.to, q),
  expenses: (c, q) => buildExpensesReport(c.from, c.to, q),
  accounts: (c, q) => buildAccountsReport(c.from, c.to, q),
  products: (c, q) => buildProductsReport(c.from, c.to, q),
  customers: (c, q) => buildCustomersReport(c.from, c.to, c.customerId, q),
  suppliers: (c, q) => buildSuppliersReport(c.from, c.to, c.supplierId, q),
  receivables: (c, q) => buildReceivablesReport(c.from, c.to, c.customerId, q),
  payables: (c, q) => buildPayablesReport(c.from, c.to, c.supplierId, q),
  profit: (c, q) => buildProfitReport(c.from, c.to, c.profit, q),
};

export function buildReport(type: string, choices: ReportChoices, query: ReportQuery = runReportQuery): Promise<ReportData> {
  const builder = Object.hasOwn(builders, type) ? builders[type] : undefined;
  if (!builder) return Promise.reject(new Error('نوع گزارش نامعتبر است'));
  return builder(choices, query);
}
