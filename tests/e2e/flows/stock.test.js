// Stock by batch: every batch with stock left and its worth, the totals over all of them,
// a batch that runs low marked, and the list exported as a workbook.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { openDashboardCard, openSignedIn } from '../lib/flows.js';
import { invoke, seed } from '../lib/bridge.js';
import { readXlsx } from '../lib/saved.js';

const owner = { username: 'owner', email: 'owner@example.com', password: 'owner-pass-1' };

describe('stock', () => {
  let group;
  let app;

  before(async () => {
    ({ group, app } = await openSignedIn('stock', owner));
    await seed(app, [
      ["INSERT INTO customers (id, full_name, phone, address) VALUES (1, 'کریم', '0700', 'کابل')"],
      ["INSERT INTO suppliers (id, full_name, phone, address) VALUES (1, 'تمویل کننده', '0701', 'کابل')"],
      ["INSERT INTO products (id, name) VALUES (1, 'چای سبز'), (2, 'شکر')"],
      ["INSERT INTO purchases (id, supplier_id, date, batch_number) VALUES (1, 1, '2024-01-10', 'B-1'), (2, 1, '2024-02-10', 'B-2')"],
      // 100 bought, 91 sold: 9 left, low. 10 of 20 left at cost above retail: a loss.
      ['INSERT INTO purchase_items (id, purchase_id, product_id, unit_id, per_price, amount, total, cost_price, retail_price) VALUES ' +
        "(1, 1, 1, 1, 10, 100, 1000, 11, 15), (2, 2, 2, 1, 5, 20, 100, 6, 4), (3, 2, 1, 1, 8, 50, 400, NULL, NULL)"],
      ["INSERT INTO sales (id, customer_id, date) VALUES (1, 1, '2024-03-01')"],
      ['INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id) VALUES (1, 1, 1, 15, 91, 1365, 1), (1, 2, 1, 4, 10, 40, 2)'],
    ]);
    await openDashboardCard(app, 'موجودی (بر اساس دسته)');
    await app.text('گزارش موجودی (بر اساس دسته)');
  });
  after(async () => {
    await group?.close();
  });

  test('totals over every batch, and the batch that runs low marked', async () => {
    const rows = await invoke(app, 'get_stock_by_batches');
    // By product name, then the older purchase first.
    const tea = rows.filter((r) => r.product_name === 'چای سبز').map((r) => [r.batch_number, r.remaining_quantity]);
    assert.deepEqual(tea, [['B-1', 9], ['B-2', 50]]);
    assert.equal(rows.length, 3);
    // Stock value 99 + 400 + 60, revenue at retail 135 + 400 + 40, profit 36 + 0 - 20.
    for (const [label, figure] of [['مجموع ارزش موجودی', '559'], ['مجموع درآمد بالقوه', '575'], ['مجموع سود بالقوه', '16']]) {
      const card = await app.visible(By.xpath(`//div[p[normalize-space(.)='${label}']]/p[2]`), label);
      assert.equal((await card.getText()).trim(), figure, label);
    }
    const low = await app.driver.findElements(By.css('[data-low-stock]'));
    assert.equal(low.length, 1, 'only the batch with 9 of 100 left is low');
    assert.equal(await low[0].getAttribute('title'), 'موجودی کم');
    assert.equal((await low[0].getText()).trim(), '9 •');
    const margin = await app.visible(By.xpath("//tr[td[normalize-space(.)='شکر']]/td[15]"), 'the loss-making margin');
    assert.equal((await margin.getText()).trim(), '-50٪');
    await app.screenshot('stock', await app.text('مجموع سود بالقوه'));
  });

  test('the page-size selector shows the 25 rows the page starts with', async () => {
    const selector = await app.visible(By.xpath("//select[following-sibling::span[starts-with(normalize-space(.), 'مورد از')]]"), 'the page-size selector');
    assert.equal(await selector.getAttribute('value'), '25');
    const sizes = await Promise.all((await selector.findElements(By.css('option'))).map((o) => o.getText()));
    assert.deepEqual(sizes, ['5', '10', '20', '25', '50']);
  });

  test('the export writes the totals and every batch', async () => {
    const file = await group.downloadDuring(() => app.press('خروجی Excel'));
    await app.toast('خروجی با موفقیت ذخیره شد');
    assert.match(file, /گزارش-موجودی-دسته-\d{4}-\d{2}-\d{2}\.xlsx$/);
    const sheets = readXlsx(file);
    assert.deepEqual(Object.keys(sheets), ['خلاصه', 'موجودی دستهها']);
    const summary = Object.fromEntries(sheets['خلاصه'].filter((row) => row.length === 2).map(([label, value]) => [label, value]));
    assert.equal(summary['مجموع ارزش موجودی'], 559);
    assert.equal(summary['مجموع سود بالقوه'], 16);
    assert.match(summary['تاریخ خروجی'], /^\d{4}-\d{2}-\d{2}$/);
    const batches = sheets['موجودی دستهها'];
    assert.equal(batches.length, 4);
    assert.equal(batches[0][10], 'قیمت خردهفروشی');
    const unpriced = batches.find((row) => row[0] === 'چای سبز' && row[1] === 'B-2');
    assert.equal(unpriced[10], 8, 'a batch without a retail price exports its purchase price');
    assert.equal(unpriced[2], '2024-02-10', 'dates stay in their stored form');
  });
});
