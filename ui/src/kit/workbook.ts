// Workbook pieces every spreadsheet export shares: safe names, cell values, free sheet names, the download.
import type ExcelJS from 'exceljs';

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
