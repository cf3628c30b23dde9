// The stock-by-batch report as a spreadsheet download: a summary sheet and one row per batch.
import ExcelJS from 'exceljs';
import type { StockByBatch } from '../commands/sales';
import { saveWorkbook, toCellValue } from '../kit/workbook';

export interface StockTotals {
  totalStockValue: number;
  totalPotentialRevenue: number;
  totalPotentialProfit: number;
}

/** The table's columns, in its order; the export writes the same ones. */
export const stockColumns: { key: keyof StockByBatch; label: string }[] = [
  { key: 'product_name', label: 'نام محصول' },
  { key: 'batch_number', label: 'شماره دسته' },
  { key: 'purchase_date', label: 'تاریخ خرید' },
  { key: 'expiry_date', label: 'تاریخ انقضا' },
  { key: 'unit_name', label: 'واحد' },
  { key: 'amount', label: 'مقدار اولیه' },
  { key: 'remaining_quantity', label: 'موجودی باقیمانده' },
  { key: 'per_price', label: 'قیمت خرید (واحد)' },
  { key: 'total_purchase_cost', label: 'مجموع هزینه خرید دسته' },
  { key: 'cost_price', label: 'قیمت تمام شده' },
  { key: 'retail_price', label: 'قیمت خردهفروشی' },
  { key: 'stock_value', label: 'ارزش موجودی' },
  { key: 'potential_revenue_retail', label: 'درآمد بالقوه (خرده)' },
  { key: 'potential_profit', label: 'سود بالقوه' },
  { key: 'margin_percent', label: 'درصد سود' },
];

/** Today's UTC date, "YYYY-MM-DD". */
export const utcToday = (now = new Date()) => now.toISOString().slice(0, 10);

export function buildStockWorkbook(rows: StockByBatch[], totals: StockTotals, now = new Date()): ExcelJS.Workbook {
  const workbook = new ExcelJS.Workbook();
  const summary = workbook.addWorksheet('خلاصه');
  summary.addRow(['گزارش موجودی (بر اساس دسته)', '']);
  summary.addRow(['تاریخ خروجی', utcToday(now)]);
  summary.addRow([]);
  summary.addRow(['مجموع ارزش موجودی', totals.totalStockValue]);
  summary.addRow(['مجموع درآمد بالقوه', totals.totalPotentialRevenue]);
  summary.addRow(['مجموع سود بالقوه', totals.totalPotentialProfit]);
  summary.addRow([]);

  const sheet = workbook.addWorksheet('موجودی دستهها');
  sheet.addRow(stockColumns.map((c) => c.label));
  for (const row of rows) {
    sheet.addRow(stockColumns.map(({ key }) => toCellValue(key === 'retail_price' ? (row.retail_price ?? row.per_price) : row[key])));
  }
  return workbook;
}

export async function exportStockToExcel(rows: StockByBatch[], totals: StockTotals): Promise<void> {
  const now = new Date();
  await saveWorkbook(buildStockWorkbook(rows, totals, now), `گزارش-موجودی-دسته-${utcToday(now)}.xlsx`);
}
