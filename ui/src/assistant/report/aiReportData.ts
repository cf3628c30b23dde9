// What of a report's sections can be shown and exported.
import type ExcelJS from 'exceljs';
import { sanitizeSheetName, toCellValue } from '../../kit/workbook';
import type { AiReport, ReportChart, ReportSection, ReportTable } from './aiReportEngine';

export const tableShown = (table: ReportTable | undefined): table is ReportTable =>
  Array.isArray(table?.columns) && table.columns.length > 0 && Array.isArray(table.rows);

export interface ChartData {
  names: string[];
  series: { name: string; data: number[] }[];
}

/** The points a chart shows, cut to the counts that agree; nothing when there are none. */
export function chartData(chart: ReportChart | undefined): ChartData | null {
  const series = chart?.series ?? [];
  if (!chart?.type || series.length === 0) return null;
  if (chart.type === 'pie' || chart.type === 'donut') {
    const values = series[0].data ?? [];
    const labels = chart.labels ?? [];
    const n = labels.length > 0 ? Math.min(values.length, labels.length) : values.length;
    if (n === 0) return null;
    const names = (labels.length > 0 ? labels : (chart.categories ?? [])).slice(0, n);
    return { names, series: [{ name: series[0].name, data: values.slice(0, n) }] };
  }
  const names = chart.categories?.length ? chart.categories : (chart.labels ?? []);
  const counts = [names.length, ...series.map((s) => (s.data ?? []).length)].filter((count) => count > 0);
  if (counts.length === 0) return null;
  const n = Math.min(...counts);
  return { names: names.slice(0, n), series: series.map((s) => ({ name: s.name, data: (s.data ?? []).slice(0, n) })) };
}

function addSheet(workbook: ExcelJS.Workbook, title: unknown, fallback: string): ExcelJS.Worksheet {
  const name = sanitizeSheetName(title) || fallback;
  // Two sections of one name cannot both be sheets: the export fails rather than drop one.
  if (workbook.worksheets.some((sheet) => sheet.name.toLowerCase() === name.toLowerCase())) {
    throw new Error(`Worksheet name already exists: ${name}`);
  }
  return workbook.addWorksheet(name);
}

const exportedTable = (s: ReportSection) =>
  s.type === 'table' && tableShown(s.table) && s.table.rows.length > 0;
const exportedChart = (s: ReportSection) => s.type === 'chart' && (s.chart?.series?.length ?? 0) > 0;

export function hasExportableSections(report: AiReport): boolean {
  return report.sections.some((s) => exportedTable(s) || exportedChart(s));
}

/** The tables, then the charts, one sheet each. */
export function fillAiWorkbook(workbook: ExcelJS.Workbook, report: AiReport): void {
  report.sections.filter(exportedTable).forEach((section, index) => {
    const table = section.table as ReportTable;
    const sheet = addSheet(workbook, section.title, `جدول ${index + 1}`);
    sheet.addRow(table.columns.map((column) => column.label));
    for (const row of table.rows) sheet.addRow(table.columns.map((column) => toCellValue(row?.[column.key])));
  });
  report.sections.filter(exportedChart).forEach((section, index) => {
    const chart = section.chart as ReportChart;
    const series = chart.series ?? [];
    const names = chart.labels?.length ? chart.labels : (chart.categories ?? []);
    const first = (series[0]?.data ?? []).length;
    const n = Math.min(names.length, first) || Math.max(names.length, first);
    const sheet = addSheet(workbook, section.title, `نمودار ${index + 1}`);
    sheet.addRow(['دسته', ...series.map((s) => s.name)]);
    for (let i = 0; i < n; i += 1) sheet.addRow([names[i] ?? '', ...series.map((s) => s.data?.[i] ?? '')]);
  });
}
