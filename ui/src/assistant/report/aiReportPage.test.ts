// @vitest-environment jsdom
// The AI report page's history, time range, charts and spreadsheet export.
import { beforeEach, describe, expect, it } from 'vitest';
import ExcelJS from 'exceljs';
import { chartData, fillAiWorkbook, hasExportableSections } from './aiReportData';
import type { AiReport } from './aiReportEngine';
import { appendTimeRange, HISTORY_KEY, pushHistory, readHistory, READY_REQUESTS } from './aiReportHistory';

const report = (title: string): AiReport => ({ title, sections: [] });

describe('history and time range', () => {
  beforeEach(() => localStorage.clear());

  it('appends the range to a request', () => {
    const best = READY_REQUESTS.find((r) => r.label === 'ده محصول پرفروش')!.request;
    expect(appendTimeRange(best, { from: '2026-01-01', to: '2026-01-31' })).toBe(
      'ده محصول پرفروش بر اساس تعداد یا مبلغ [بازهٔ زمانی: از 2026-01-01 تا 2026-01-31]',
    );
    expect(appendTimeRange(best, null)).toBe(best);
  });

  it('keeps the last five reports, newest first, and starts empty from a damaged value', () => {
    localStorage.setItem(HISTORY_KEY, '{not json');
    expect(readHistory()).toEqual([]);
    localStorage.setItem(HISTORY_KEY, '{"a":1}');
    expect(readHistory()).toEqual([]);
    let history = readHistory();
    for (let i = 1; i <= 6; i += 1) history = pushHistory(history, `request ${i}`, report(`r${i}`), i);
    expect(history.map((entry) => entry.title)).toEqual(['r6', 'r5', 'r4', 'r3', 'r2']);
    expect(readHistory()).toEqual(history);
    expect(history[0]).toEqual({ id: 6, prompt: 'request 6', title: 'r6', timestamp: 6, report: report('r6') });
  });
});

describe('charts', () => {
  it.each([
    ['pie with 5 values, 3 labels', { type: 'pie', labels: ['a', 'b', 'c'], series: [{ name: 's', data: [1, 2, 3, 4, 5] }] }, ['a', 'b', 'c'], [[1, 2, 3]]],
    ['bar with 4 categories and series of 4 and 3', { type: 'bar', categories: ['q1', 'q2', 'q3', 'q4'], series: [{ name: 'x', data: [1, 2, 3, 4] }, { name: 'y', data: [5, 6, 7] }] }, ['q1', 'q2', 'q3'], [[1, 2, 3], [5, 6, 7]]],
    ['line whose empty series is not counted', { type: 'line', categories: ['m1', 'm2'], series: [{ name: 'x', data: [] }, { name: 'y', data: [9, 8] }] }, ['m1', 'm2'], [[], [9, 8]]],
  ] as const)('%s', (_, chart, names, data) => {
    const shown = chartData(chart as never);
    expect(shown?.names).toEqual(names);
    expect(shown?.series.map((s) => s.data)).toEqual(data);
  });

  it('shows nothing without a type, a series or any point', () => {
    expect(chartData({ type: 'bar', series: [] } as never)).toBeNull();
    expect(chartData({ series: [{ name: 's', data: [1] }] } as never)).toBeNull();
    expect(chartData({ type: 'line', series: [{ name: 's', data: [] }] } as never)).toBeNull();
  });
});

describe('export', () => {
  const full: AiReport = {
    title: 'گزارش',
    sections: [
      { type: 'chart', title: 'روند', chart: { type: 'line', categories: ['m1', 'm2'], series: [{ name: 'فروش', data: [10, 20] }] } },
      {
        type: 'table',
        title: 'فروش: ماهانه',
        table: {
          columns: [
            { key: 'm', label: 'ماه' },
            { key: 'n', label: 'تعداد' },
            { key: 'x', label: 'خالی' },
          ],
          rows: [{ m: 'حمل', n: 3 }],
        },
      },
      { type: 'table', title: 'empty', table: { columns: [{ key: 'a', label: 'A' }], rows: [] } },
    ],
  };

  it('writes the tables, then the charts, one sheet each, named from their titles', () => {
    const workbook = new ExcelJS.Workbook();
    fillAiWorkbook(workbook, full);
    expect(workbook.worksheets.map((sheet) => sheet.name)).toEqual(['فروش ماهانه', 'روند']);
    const table = workbook.getWorksheet('فروش ماهانه')!;
    expect(table.getRow(1).values).toEqual([undefined, 'ماه', 'تعداد', 'خالی']);
    expect(table.getRow(2).values).toEqual([undefined, 'حمل', 3, '']);
    expect(workbook.getWorksheet('روند')!.getRow(3).values).toEqual([undefined, 'm2', 20]);
    expect(hasExportableSections(report('none'))).toBe(false);
  });

  it('fails when two sections come out with one sheet name', () => {
    const twice: AiReport = { title: 't', sections: [full.sections[1], { ...full.sections[1], title: 'فروش ماهانه' }] };
    expect(() => fillAiWorkbook(new ExcelJS.Workbook(), twice)).toThrow();
  });
});
