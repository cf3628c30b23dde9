// What every report builder returns, and the report types in the order of their buttons.

export type ReportType =
  | 'sales'
  | 'services'
  | 'purchases'
  | 'expenses'
  | 'accounts'
  | 'products'
  | 'customers'
  | 'suppliers'
  | 'receivables'
  | 'payables'
  | 'profit';

export type ReportRow = Record<string, unknown>;

export interface ReportColumn {
  key: string;
  label: string;
}

export interface SummaryEntry {
  label: string;
  value: string;
}

export type ReportSection =
  | { title: string; type: 'summary'; data: SummaryEntry[] }
  | { title: string; type: 'table'; data: ReportRow[]; columns: ReportColumn[] };

export interface ReportData {
  title: string;
  type: ReportType;
  dateRange: { from: string; to: string };
  summary: Record<string, number>;
  sections: ReportSection[];
}

/** Runs one statement with its positional parameters and answers its rows keyed by column name. */
export type ReportQuery = (sql: string, params: unknown[]) => Promise<ReportRow[]>;

export const reportTypes: { value: ReportType; label: string }[] = [
  { value: 'sales', label: 'گزارش فروشات' },
  { value: 'services', label: 'گزارش خدمات' },
  { value: 'purchases', label: 'گزارش خریداریها' },
  { value: 'expenses', label: 'گزارش مصارف' },
  { value: 'accounts', label: 'گزارش حسابها' },
  { value: 'products', label: 'گزارش محصولات' },
  { value: 'customers', label: 'گزارش مشتریان' },
  { value: 'suppliers', label: 'گزارش تمویلکنندگان' },
  { value: 'receivables', label: 'لیست مطالبات (مشتریان)' },
  { value: 'payables', label: 'لیست بدهیها (تمویلکنندگان)' },
  { value: 'profit', label: 'گزارش سود' },
];
