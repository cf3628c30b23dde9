// Reports: a دالر sale at rate 70 fully paid, an unpaid part of another sale, a purchase
// with a payment and two expenses; the sales, receivables and profit-by-month reports show
// them; the range is checked before any report runs, and a range end that is no date is refused
// at its field; the export is read back as a workbook and the print as a PDF.
import assert from 'node:assert/strict';
import { basename } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By, Select } from 'selenium-webdriver';
import { seed } from '../lib/bridge.js';
import { openDashboardCard, openSignedIn, today } from '../lib/flows.js';
import { pdfPages, pdfText, readXlsx } from '../lib/saved.js';
import { xpathLiteral } from '../lib/window.js';

const t = {
  card: 'گزارشها',
  heading: 'سیستم گزارشگیری',
  sales: 'گزارش فروشات',
  receivables: 'لیست مطالبات (مشتریان)',
  profit: 'گزارش سود',
  generate: 'تولید گزارش',
  generated: 'گزارش با موفقیت تولید شد',
  from: 'انتخاب تاریخ شروع',
  to: 'انتخاب تاریخ پایان',
  order: 'تاریخ شروع باید قبل از تاریخ پایان باشد',
  noDate: 'لطفاً یک تاریخ درست وارد کنید',
  print: 'چاپ',
  exportExcel: 'خروجی Excel',
  exported: 'فایل Excel دانلود شد',
};

const owner = { username: 'owner', email: 'owner@example.com', password: 'owner-pass-1' };

describe('reports', () => {
  let group;
  let app;

  const cell = (text) => By.xpath(`//div[contains(@class,'report-card')]//td[normalize-space(.)=${xpathLiteral(text)}]`);
  const rowOf = async (first) => {
    const row = await app.visible(
      By.xpath(`//div[contains(@class,'report-card')]//tr[td[normalize-space(.)=${xpathLiteral(first)}]]`),
      `report row "${first}"`,
    );
    return (await row.findElements(By.css('td'))).reduce(async (acc, td) => [...(await acc), (await td.getText()).trim()], []);
  };
  const chooseReport = (label) => app.press(label);
  // The report card, scrolled into view, as the user reads it.
  const shootReport = async (name) => {
    const card = await app.visible(By.css('.report-card'), 'report card');
    await app.run('arguments[0].scrollIntoView({block: "start"});', card);
    await app.screenshot(name, card, { top: false });
  };
  // The last report's toast may still be up, and it reads as this one's: it goes first.
  const generate = async () => {
    await app.toastsGone();
    await app.press(t.generate);
    await app.toast(t.generated);
  };

  before(async () => {
    ({ group, app } = await openSignedIn('reports', owner));
    // The sales, purchases and expenses screens come with their own groups; the data is made
    // through the bridge here, as those screens would store it.
    const day = await today(app);
    const statements = [
      ["INSERT INTO customers (id, full_name, phone, address) VALUES (1, 'کریم', '0700', 'کابل'), (2, 'نوید', '0701', 'هرات')", []],
      ["INSERT INTO suppliers (id, full_name, phone, address) VALUES (1, 'تمویل کننده اول', '0702', 'کابل')", []],
      ["INSERT INTO products (id, name) VALUES (1, 'چای سبز')", []],
      ["INSERT INTO accounts (id, name, currency_id) VALUES (1, 'صندوق', 1)", []],
      // 100 دالر at 70: 7,000 in the base currency, paid in full in its own currency.
      ['INSERT INTO sales (id, customer_id, date, currency_id, exchange_rate, total_amount, base_amount, paid_amount) VALUES (1, 1, ?, 2, 70, 100, 7000, 100)', [day]],
      ['INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total) VALUES (1, 1, 1, 10, 10, 100)', []],
      ['INSERT INTO sale_payments (sale_id, account_id, currency_id, exchange_rate, amount, base_amount, date) VALUES (1, 1, 2, 70, 100, 7000, ?)', [day]],
      ['INSERT INTO sales (id, customer_id, date, currency_id, exchange_rate, total_amount, base_amount, paid_amount) VALUES (2, 2, ?, 1, 1, 500, 500, 200)', [day]],
      ['INSERT INTO purchases (id, supplier_id, date, currency_id, total_amount) VALUES (1, 1, ?, 1, 2000)', [day]],
      ['INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, total) VALUES (1, 1, 1, 20, 100, 2000)', []],
      ["INSERT INTO purchase_payments (purchase_id, account_id, amount, currency, rate, total, date) VALUES (1, 1, 500, 'افغانی', 1, 500, ?)", [day]],
      ["INSERT INTO expense_types (id, name) VALUES (1, 'کرایه'), (2, 'برق')", []],
      ["INSERT INTO expenses (expense_type_id, account_id, amount, currency, rate, total, date) VALUES (1, 1, 300, 'افغانی', 1, 300, ?), (2, 1, 200, 'افغانی', 1, 200, ?)", [day, day]],
    ];
    await seed(app, statements);
    await openDashboardCard(app, t.card);
    await app.text(t.heading);
  });
  after(async () => {
    await group?.close();
  });

  test('a start date after the end date is refused before any report runs', async () => {
    const from = await app.field(t.from);
    const to = await app.field(t.to);
    const [fromValue, toValue] = [await from.getAttribute('value'), await to.getAttribute('value')];
    await app.fill(from, toValue);
    await app.fill(to, fromValue);
    await app.press(t.generate);
    await app.toast(t.order);
    assert.equal((await app.driver.findElements(By.css('.report-card'))).length, 0);
    await app.press('این ماه');
  });

  test('sales: the دالر sale at rate 70 is shown paid in full', async () => {
    await chooseReport(t.sales);
    await app.press('امروز');
    await generate();
    assert.deepEqual((await rowOf('1')).slice(2), ['کریم', '7,000', '7,000', '0', 'دالر']);
    assert.deepEqual((await rowOf('2')).slice(2), ['نوید', '500', '200', '300', 'افغانی']);
    await app.visible(cell('چای سبز'), 'the sale line');
    await shootReport('reports-sales');
  });

  // Typed key by key, "1405/09/3" is a date on the way; the last "1" makes a day that month 9
  // does not have. The field says so itself, and no report comes of it: not the one before either.
  test('a "تا تاریخ" that is no date is refused at its field, and no report is made from it', async () => {
    await app.visible(By.css('.report-card'), 'the sales report');
    await app.fill(await app.field(t.from), '1405/09/01');
    const to = await app.field(t.to);
    await app.fill(to, '1405/09/31');
    await app.visible(
      By.xpath(`//input[@placeholder=${xpathLiteral(t.to)}]/../following-sibling::p[normalize-space(.)=${xpathLiteral(t.noDate)}]`),
      'a refusal at "تا تاریخ"',
    );
    await app.screenshot('reports-refused-date', to, { top: false });
    await app.toastsGone();
    await app.press(t.generate);
    await app.toast(t.noDate);
    // Any report made meanwhile would have told so before the refusal's toast has gone.
    await app.toastsGone();
    assert.deepEqual(await app.run('return window.__toastsSeen.filter((text) => !text.includes(arguments[0]));', t.noDate), []);
    assert.equal((await app.driver.findElements(By.css('.report-card'))).length, 0, 'a report shown');
    await app.press('امروز');
  });

  test('receivables: only what is still owed, in the base currency', async () => {
    await chooseReport(t.receivables);
    await generate();
    assert.deepEqual(await rowOf('نوید'), ['نوید', '500', '200', '300']);
    assert.equal((await app.driver.findElements(cell('کریم'))).length, 0, 'a fully paid customer owes nothing');
    await shootReport('reports-receivables');
  });

  test('profit by month: revenue, purchase cost and expenses of this month', async () => {
    await chooseReport(t.profit);
    await new Select(await app.visible(By.css('select[data-group-by]'), 'grouping')).selectByVisibleText('بر اساس ماه');
    await generate();
    const months = By.xpath("//section[h3[normalize-space(.)='سود بر اساس ماه']]//tbody/tr");
    await app.visible(months, 'the months of the profit report');
    const rows = await app.driver.findElements(months);
    assert.equal(rows.length, 1);
    const cells = await Promise.all((await rows[0].findElements(By.css('td'))).map(async (td) => (await td.getText()).trim()));
    assert.deepEqual(cells.slice(1), ['7,500', '2,000', '5,500', '500', '5,000']);
    await shootReport('reports-profit');
  });

  test('export saves the workbook, a second export under a free name', async () => {
    await chooseReport(t.sales);
    await generate();
    const first = await group.downloadDuring(() => app.press(t.exportExcel));
    await app.toast(t.exported);
    const second = await group.downloadDuring(() => app.press(t.exportExcel));
    assert.notEqual(basename(second), basename(first));
    assert.match(basename(first), /\.xlsx$/);
    const sheets = readXlsx(first);
    assert.deepEqual(Object.keys(sheets).slice(0, 3), ['خلاصه', 'خلاصه گزارش', 'لیست فروشات']);
    assert.deepEqual(sheets['خلاصه'][0], ['گزارش', t.sales]);
    const sales = sheets['لیست فروشات'];
    const karim = sales.find((row) => row.includes('کریم'));
    assert.ok(karim, `the دالر sale in ${JSON.stringify(sales)}`);
    assert.deepEqual(karim.slice(2), ['کریم', '7,000', '7,000', '0', 'دالر'], 'paid in full, as on screen');
    assert.deepEqual(readXlsx(second), sheets);
  });

  test('print writes the report as a PDF, on one sheet even from a tall window', async () => {
    // A page at least as tall as the window, printed, would leave a sheet with nothing on it.
    const rect = await app.driver.manage().window().getRect();
    await app.driver.manage().window().setRect({ ...rect, height: 1400 });
    await app.until(async () => (await app.run('return window.innerHeight;')) > 1200, 'the taller window');
    const pdf = await group.printDuring(() => app.press(t.print));
    await app.driver.manage().window().setRect(rect);
    assert.equal(pdfPages(pdf), 1, 'no empty sheet after the report');
    const text = pdfText(pdf);
    assert.ok(text.includes('7,000'), text);
    assert.ok(!text.includes(t.generate), `the controls are not printed:\n${text}`);
    // The toasts of the Excel downloads just before may still be up; they are not printed.
    assert.ok(!text.includes('Excel'), `the toasts are not printed:\n${text}`);
  });
});
