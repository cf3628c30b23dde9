// Where a printed invoice's line table is cut into sheets.
import { describe, expect, it } from 'vitest';
import { rowsPerSheet } from './invoiceSheets';

describe('rowsPerSheet', () => {
  it.each([
    ['no rows: one table of its header', { top: 300, head: 40, rows: [] }, [0]],
    ['rows that fit stay on the first sheet', { top: 300, head: 40, rows: [100, 100, 100] }, [3]],
    ['a row that ends exactly at the edge stays', { top: 300, head: 40, rows: [330, 330] }, [2]],
    ['the first row past the edge starts the next sheet, under its header', { top: 300, head: 40, rows: [330, 330, 1] }, [2, 1]],
    ['later sheets hold more: nothing above their header', { top: 600, head: 20, rows: Array(12).fill(100) }, [3, 9]],
    ['a row taller than a sheet stands alone', { top: 100, head: 20, rows: [50, 1500, 50] }, [1, 1, 1]],
    ['a table that starts below the first sheet still takes its first row', { top: 1010, head: 20, rows: [50, 50] }, [1, 1]],
  ])('%s', (_, measures, expected) => {
    expect(rowsPerSheet(measures, 1000)).toEqual(expected);
  });
});
