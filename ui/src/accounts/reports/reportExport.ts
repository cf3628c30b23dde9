// The spreadsheet export of a report.
import ExcelJS from 'exceljs';
import { gregorianToPersian } from '../../kit/dates';
import { addNamedSheet, reportFileName, saveWorkbook, toCellValue } from '../../kit/workbook';
import type { ReportData } from './reportTypes';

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

export async function exportReportToExcel(report: ReportData, now: Date = new Date()): Promise<void> {
  await saveWorkbook(buildReportWorkbook(report), reportFileName(report.title, now));
}
