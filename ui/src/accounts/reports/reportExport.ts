// The spreadsheet export of a report, and the naming routines the AI report page shares.
import ExcelJS from 'exceljs';
import { gregorianToPersian } from '../../kit/dates';
import type { ReportData } from './reportTypes';

export type CellValue = string | number;

export function sanitizeFileName(value: unknown): string {
  if (typeof value !== 'string' || !value.trim()) return 'report';
  return value.replace(/[\\/:*?"<>|]/g, '').trim() || 'report';
}

export function sanitizeSheetName(value: unknown): string {
  if (typeof value !== 'string') return '';
  return value.replace(/[\\/*?:[\]]/g, '').trim().slice(0, 31);
}

export function toCellValue(value: unknown): CellValue {
  if (value === null || value === undefined) return '';
  if (typeof value === 'number') return value;
  return String(value);
}

const summaryLabels: Record<string, string> = {
  totalCount: 'تعداد کل',
  totalAmount: 'مجموع مبلغ',
  paidAmount: 'مبلغ پرداخت شده',
  remainingAmount: 'مبلغ باقیمانده',
  totalDeposits: 'مجموع واریزها',
  totalWithdrawals: 'مجموع برداشتها',
  totalSales: 'مجموع فروشات',
  totalPaid: 'مجموع پرداخت شده',
  totalRemaining: 'مجموع باقیمانده',
  totalPurchases: 'مجموع خریداریها',
  totalSalesAmount: 'مجموع فروش محصولات',
  totalPurchaseAmount: 'مجموع خرید محصولات',
};

/** A sheet name the workbook takes: not empty, not taken (names compare without case), not one it refuses. */
export function sheetNameIsFree(workbook: ExcelJS.Workbook, name: string): boolean {
  if (!name || name === 'History' || /^'|'$/.test(name)) return false;
  const lower = name.toLowerCase();
  return !workbook.worksheets.some((sheet) => sheet.name.toLowerCase() === lower);
}

/** The sheet for a section: its sanitized title, or the fallback when that cannot be used. */
export function addNamedSheet(workbook: ExcelJS.Workbook, title: unknown, fallback: string): ExcelJS.Worksheet {
  const name = sanitizeSheetName(title);
  return workbook.addWorksheet(sheetNameIsFree(workbook, name) ? name : fallback);
}

export function buildReportWorkbook(report: ReportData): ExcelJS.Workbook {
  const workbook = new ExcelJS.Workbook();
  const first = workbook.addWorksheet('خلاصه');
  first.addRow(['گزارش', report.title]);
  first.addRow(['از تاریخ', gregorianToPersian(report.dateRange.from)]);
  first.addRow(['تا تاریخ', gregorianToPersian(report.dateRange.to)]);
  first.addRow([]);
  first.addRow(['خلاصه', '']);
  for (const [key, value] of Object.entries(report.summary)) {
    if (value === null || value === undefined) continue;
    first.addRow([summaryLabels[key] ?? key, typeof value === 'number' ? value : String(value)]);
  }

  report.sections.forEach((section, index) => {
    const number = index + 1;
    if (section.type === 'table' && section.columns.length > 0 && section.data.length > 0) {
      const sheet = addNamedSheet(workbook, section.title, `بخش ${number}`);
      sheet.addRow(section.columns.map((column) => column.label));
      for (const row of section.data) sheet.addRow(section.columns.map((column) => toCellValue(row[column.key])));
    } else if (section.type === 'summary' && section.data.length > 0) {
      const sheet = addNamedSheet(workbook, section.title, `خلاصه ${number}`);
      sheet.addRow(['عنوان', 'مقدار']);
      for (const entry of section.data) sheet.addRow([entry.label ?? '', entry.value ?? '']);
    }
  });
  return workbook;
}

/** "گزارش-" + the title + "-" + today's UTC date + ".xlsx". */
export function reportFileName(title: unknown, now: Date = new Date()): string {
  return `گزارش-${sanitizeFileName(title)}-${now.toISOString().slice(0, 10)}.xlsx`;
}

export const xlsxMimeType = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

/** Writes the workbook and hands it to the web view as a download under the given name. */
export async function saveWorkbook(workbook: ExcelJS.Workbook, fileName: string): Promise<void> {
  const buffer = await workbook.xlsx.writeBuffer();
  const url = URL.createObjectURL(new Blob([buffer], { type: xlsxMimeType }));
  try {
    const link = document.createElement('a');
    link.href = url;
    link.download = fileName;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
  } finally {
    // The download has taken its own copy by the time the click returns; a moment's grace all the same.
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }
}

export async function exportReportToExcel(report: ReportData, now: Date = new Date()): Promise<void> {
  await saveWorkbook(buildReportWorkbook(report), reportFileName(report.title, now));
}
