// What every screen stands on: the page's downloads and prints land where a test can
// open them.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { FIRST_START, waitForLogin } from '../lib/flows.js';
import { openGroup } from '../lib/harness.js';
import { pdfPages, pdfText, readXlsx } from '../lib/saved.js';

// The interface's own spreadsheet writer makes the workbook the page saves.
const ExcelJS = createRequire(import.meta.url)('../../../ui/node_modules/exceljs');

async function workbookBytes() {
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet('موجودی');
  sheet.addRow(['جنس', 'تعداد', 'قیمت']);
  sheet.addRow(['چای سبز', 12, 150.5]);
  sheet.addRow(['Sugar & salt <1kg>', 0, -3]);
  return Buffer.from(await book.xlsx.writeBuffer());
}

// The page saves bytes the way the exports do: a blob's URL on an <a download>.
const SAVE = `const [name, base64] = arguments;
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes]));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();`;

describe('platform', () => {
  let group;
  let app;

  before(async () => {
    group = await openGroup('platform');
    app = await group.launch();
    await waitForLogin(app, FIRST_START);
  });
  after(async () => {
    await group?.close();
  });

  test('a saved workbook lands in the test folder, a second one under a free name', async () => {
    const bytes = await workbookBytes();
    const save = () => app.run(SAVE, 'گزارش-موجودی.xlsx', bytes.toString('base64'));
    const first = await group.downloadDuring(save);
    const second = await group.downloadDuring(save);
    assert.equal(basename(first), 'گزارش-موجودی.xlsx');
    assert.equal(basename(second), 'گزارش-موجودی (2).xlsx');
    assert.deepEqual(readFileSync(second), bytes);
    assert.deepEqual(readXlsx(first), {
      موجودی: [
        ['جنس', 'تعداد', 'قیمت'],
        ['چای سبز', 12, 150.5],
        ['Sugar & salt <1kg>', 0, -3],
      ],
    });
  });

  test('printing writes the page as a PDF without a dialog', async () => {
    const pdf = await group.printDuring(() => app.run('window.print();'));
    assert.equal(basename(pdf), 'print.pdf');
    assert.ok(pdfPages(pdf) >= 1);
    assert.match(pdfText(pdf), /Korvel/);
    // The window is still there and answers after printing.
    await waitForLogin(app);
  });
});
