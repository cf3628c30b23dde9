// The assistant in the window, against a fake AI service and a fake receipt printer on
// loopback: credentials posted to the local server reach the window; a sale's invoice with
// its thermal receipt, handed over by the sales page; an AI report with a query answered from the database, a correction
// and its export; the AI data-entry dialog creating and updating records.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { invoke, queryRows } from '../lib/bridge.js';
import { startFakeAiSdk } from '../lib/fakeAiSdk.js';
import { startFakePrinter } from '../lib/fakePrinter.js';
import { openDashboardCard, openSignedIn, today } from '../lib/flows.js';
import { freePort } from '../lib/processes.js';
import { readXlsx } from '../lib/saved.js';
import { xpathLiteral } from '../lib/window.js';
import { waitFor } from '../lib/wait.js';

const owner = { username: 'owner', email: 'owner@example.com', password: 'owner-pass-1' };
// A space, "&" and "+" show that the query reaches the SDK form-encoded.
const credentials = { app_id: 'korvel e2e&app', auth_token: 'tok+en/1 2' };
const customerName = 'کریم احمدی';

const t = {
  thermal: 'چاپ حرارتی',
  printerSetup: 'تنظیم چاپگر',
  dialogTitle: 'تنظیم چاپگر حرارتی',
  ip: '192.168.1.100',
  port: '9100',
  print: 'چاپ',
  printed: 'چاپ حرارتی با موفقیت ارسال شد',
  aiCard: 'گزارش هوشمند (AI)',
  apply: 'اعمال',
  topProducts: 'ده محصول پرفروش',
  today: 'امروز',
  correction: 'مثال: فقط ۳ ماه اخیر، یا فقط فروش را نشان بده',
  excel: 'Excel (جداول و نمودارها)',
  aiButton: 'ایجاد/بروزرسانی AI',
  dialog: 'ایجاد و بروزرسانی با هوش مصنوعی',
  message: 'مثال: ارز USD با نرخ ۱ ایجاد کن، یا یک مشتری با نام احمد و تلفن ۰۷۰۰...',
  send: 'ارسال',
  close: 'بستن',
};

const storage = (app, key) => app.run('return localStorage.getItem(arguments[0]);', key);

describe('assistant', () => {
  let group;
  let app;
  let sdk;
  let printer;

  before(async () => {
    sdk = await startFakeAiSdk();
    printer = await startFakePrinter();
    ({ group, app } = await openSignedIn('assistant', owner, () => ({ env: { KORVEL_AI_SDK_URL: sdk.url } })));
  });
  after(async () => {
    await printer?.close();
    await sdk?.close();
    await group?.close();
  });

  test('credentials posted to the local server reach the window within 5 s', async () => {
    assert.equal(await storage(app, 'puter.app.id'), null);
    const posted = await fetch('http://127.0.0.1:5021/api/store-credentials', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(credentials),
    });
    assert.equal(posted.status, 200);
    const start = Date.now();
    await waitFor(async () => (await storage(app, 'puter.auth.token')) === credentials.auth_token, {
      timeout: 7000,
      what: "the window's poll to take the credentials",
    });
    assert.ok(Date.now() - start < 5500, `took ${Date.now() - start} ms`);
    assert.equal(await storage(app, 'puter.app.id'), credentials.app_id);
  });

  describe('the sale invoice', () => {
    let dialogTitle;

    before(async () => {
      const [currency] = await queryRows(app, 'SELECT id, name FROM currencies ORDER BY id LIMIT 1');
      const [unit] = await queryRows(app, 'SELECT id, name FROM units ORDER BY id LIMIT 1');
      const seed = [
        ["INSERT INTO customers (id, full_name, phone, address) VALUES (1, ?, '0700123456', 'کابل، کارته سه')", [customerName]],
        ["INSERT INTO products (id, name) VALUES (1, 'چای سبز'), (2, 'شکر')", []],
        [
          "INSERT INTO sales (id, customer_id, date, currency_id, total_amount, base_amount, paid_amount, order_discount_amount) VALUES (1, 1, '2026-03-15', ?, 180, 180, 100, 10)",
          [currency.id],
        ],
        [
          "INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, discount_type, discount_value) VALUES (1, 1, ?, 50, 2, 100, NULL, 0), (1, 2, ?, 25, 4, 90, 'fixed', 10)",
          [unit.id, unit.id],
        ],
      ];
      for (const [sql, params] of seed) await invoke(app, 'db_execute', { sql, params });
      // The sales page hands the sale over to the invoice from its detail.
      await openDashboardCard(app, 'مدیریت فروشات');
      const row = await app.visible(By.xpath("//tr[td[normalize-space(.)='#1']]"), 'the row of the sale');
      await (await row.findElement(By.css("button[title='مشاهده']"))).click();
      await app.text('جزئیات فروش');
      await app.press('چاپ فاکتور');
      await app.text('فاکتور فروش رسمی');
      dialogTitle = By.xpath(`//h2[normalize-space(.)=${xpathLiteral(t.dialogTitle)}]`);
    });

    test('shows the sale with its discount column, status and QR code', async () => {
      await app.text(customerName);
      await app.visible(By.xpath("//dd[normalize-space(.)='#1']"), 'the invoice number');
      await app.text('1404/12/24');
      await app.text('باقیمانده دارد');
      await app.visible(By.xpath("//th[starts-with(normalize-space(.), 'تخفیف')]"), 'the discount column');
      await app.visible(By.xpath("//td[normalize-space(.)='-10']"), 'the fixed discount of the second line');
      const qr = await app.visible(By.css('img[alt="QR"]'), 'the QR code');
      assert.match(await qr.getAttribute('src'), /^data:image\/png;base64,/);
      await app.screenshot('invoice');
    });

    test('prints a receipt to the printer it is given, trimmed and remembered, then at once', async () => {
      await app.press(t.thermal);
      await app.visible(dialogTitle, 'the printer dialog');
      await app.type(t.ip, ' 127.0.0.1 ');
      await app.fill(await app.field(t.port), String(printer.port));
      await app.screenshot('printer-dialog', null, { top: false });
      await app.press(t.print);
      await app.toast(t.printed);
      await app.gone(dialogTitle, 'the printer dialog');
      await waitFor(() => printer.receipts.length === 1, { what: 'the receipt at the printer' });
      const receipt = printer.receipts[0];
      assert.deepEqual([...receipt.subarray(0, 2)], [0x1b, 0x40]);
      assert.deepEqual([...receipt.subarray(-4)], [0x1d, 0x56, 0x41, 0x00], 'the cut comes last');
      const text = receipt.toString('utf8');
      assert.ok(text.includes(`\x1b\x61\x00` + '2026-03-15\x1b\x64\x01Sale #1\x1b\x64\x01' + customerName + '\x1b\x64\x01'), text);
      assert.ok(text.includes(`  2 x 50.00 = 100.00\x1b\x64\x01`), text);
      assert.ok(text.includes('Remaining: 80.00 '), text);
      assert.equal(await storage(app, 'korvel_thermal_printer_ip'), '127.0.0.1');
      assert.equal(await storage(app, 'korvel_thermal_printer_port'), String(printer.port));

      await app.toastsGone();
      await app.press(t.thermal);
      await app.toast(t.printed);
      assert.equal((await app.driver.findElements(dialogTitle)).length, 0, 'a quick print opens no dialog');
      await waitFor(() => printer.receipts.length === 2, { what: 'the second receipt' });
      assert.deepEqual(printer.receipts[1], receipt);
    });

    test('a printer that is gone, or a port out of range, keeps the dialog and saves nothing', async () => {
      const gone = await freePort();
      await app.toastsGone();
      await app.press(t.printerSetup);
      await app.visible(dialogTitle, 'the printer dialog');
      const port = await app.field(t.port);
      assert.equal(await port.getAttribute('value'), String(printer.port));
      await app.fill(port, String(gone));
      await app.press(t.print);
      const toast = await app.toast('Printer not reachable: IO error: ');
      assert.match(await toast.getText(), /Connection refused/);
      await app.visible(dialogTitle, 'the dialog, still open');
      assert.equal(await storage(app, 'korvel_thermal_printer_port'), String(printer.port));

      await app.toastsGone();
      await app.fill(port, '70000');
      await app.press(t.print);
      await app.toast('invalid args `printerPort` for command `print_sale_receipt_thermal`: invalid value: integer `70000`');
      await app.visible(dialogTitle, 'the dialog, still open');
      assert.equal(await storage(app, 'korvel_thermal_printer_port'), String(printer.port));
      assert.equal(printer.receipts.length, 2);
      await app.toastsGone();
      await app.press('انصراف');
      await app.gone(dialogTitle, 'the printer dialog');
      await app.press(t.close);
      await app.press('بازگشت به داشبورد');
      await app.text('بخش های سیستم');
    });
  });

  describe('the AI report page', () => {
    const articleTitle = (title) =>
      By.xpath(`//article//h2[normalize-space(.)=${xpathLiteral(title)}]`);
    const report = {
      title: 'ده محصول پرفروش',
      summary: 'فروش امروز',
      sections: [
        {
          type: 'table',
          title: 'جدول محصولات',
          table: {
            columns: [
              { key: 'product', label: 'محصول' },
              { key: 'qty', label: 'تعداد' },
              { key: 'total', label: 'مبلغ' },
            ],
            rows: [
              { product: 'چای سبز', qty: 2, total: 1234.5 },
              { product: 'شکر', qty: 4, total: 90 },
            ],
          },
        },
        {
          type: 'chart',
          title: 'نمودار فروش',
          chart: { type: 'line', categories: ['چای سبز', 'شکر'], series: [{ name: 'مبلغ', data: [100, 90] }] },
        },
      ],
    };
    const corrected = { ...report, title: 'فقط چای', sections: [report.sections[0], report.sections[1]] };

    before(async () => {
      await openDashboardCard(app, t.aiCard);
    });

    test('the stored credentials load the SDK, form-encoded in its query', async () => {
      const appId = await app.field('مثال: my-app-id');
      assert.equal(await appId.getAttribute('value'), credentials.app_id);
      await app.press(t.apply);
      await app.button(t.topProducts);
      assert.deepEqual(sdk.loads, [new URLSearchParams({ appId: credentials.app_id, authToken: credentials.auth_token }).toString()]);
      assert.equal(sdk.loads[0], 'appId=korvel+e2e%26app&authToken=tok%2Ben%2F1+2');
      // The SDK's address is the one place the token goes: the program's log never has it.
      assert.doesNotMatch(readFileSync(group.log, 'utf8'), /tok\+en|tok%2Ben/);
    });

    test('a ready-made request with a range runs a query on the database and shows the report', async () => {
      const sql = 'SELECT p.name AS product, SUM(i.amount) AS qty, SUM(i.total) AS total FROM sale_items i JOIN products p ON p.id = i.product_id GROUP BY p.name ORDER BY total DESC';
      sdk.answer(
        { message: { content: '', tool_calls: [{ id: 'call-1', function: { name: 'run_query', arguments: JSON.stringify({ sql, params: '[]' }) } }] } },
        { message: { content: '```json\n' + JSON.stringify(report) + '\n```' } },
      );
      await app.press(t.today);
      await app.press(t.topProducts);
      await app.visible(articleTitle(report.title), 'the report');
      const day = await today(app);
      assert.equal(sdk.chats.length, 2);
      const [first, second] = sdk.chats;
      assert.equal(first.messages[1].content, `ده محصول پرفروش بر اساس تعداد یا مبلغ [بازهٔ زمانی: از ${day} تا ${day}]`);
      assert.deepEqual(first.options.tools.map((tool) => tool.function.name), ['run_query', 'describe_table']);
      const answered = second.messages.at(-1);
      assert.equal(answered.role, 'tool');
      assert.equal(answered.tool_call_id, 'call-1');
      assert.deepEqual(JSON.parse(answered.content), {
        columns: ['product', 'qty', 'total'],
        rows: [
          ['چای سبز', 2, 100],
          ['شکر', 4, 90],
        ],
      });
      await app.visible(By.xpath("//article//td[normalize-space(.)='1,234.5']"), 'a number with grouping');
      await app.visible(By.css('article .recharts-line'), 'the line chart');
      await app.visible(By.xpath(`//section[h2[normalize-space(.)='تاریخچه']]//span[normalize-space(.)=${xpathLiteral(report.title)}]`), 'the history entry');
      // The history shows the day of a report, without its time.
      const shownDay = await app.run("return new Date().toLocaleDateString('fa-IR');");
      await app.visible(By.xpath(`//section[h2[normalize-space(.)='تاریخچه']]//span[normalize-space(.)=${xpathLiteral(shownDay)}]`), 'the history date');
      const article = await app.visible(By.css('article'), 'the report article');
      await app.run('arguments[0].scrollIntoView({block: "start"});', article);
      await app.screenshot('ai-report', article, { top: false });
    });

    test('a correction keeps the conversation, and the export has a sheet per section', async () => {
      sdk.answer(JSON.stringify(corrected));
      await app.type(t.correction, 'فقط چای');
      await app.press(t.apply);
      await app.visible(articleTitle(corrected.title), 'the corrected report');
      const [, second, third] = sdk.chats;
      assert.equal(third.messages.length, second.messages.length + 2);
      assert.deepEqual(third.messages.at(-1), { role: 'user', content: 'بر اساس گزارش قبلی، این تغییر را اعمال کن: فقط چای' });

      const saved = await group.downloadDuring(() => app.press(t.excel));
      await app.toast('فایل Excel دانلود شد');
      const sheets = readXlsx(saved);
      assert.deepEqual([...Object.keys(sheets)], ['جدول محصولات', 'نمودار فروش']);
      assert.deepEqual(sheets['نمودار فروش'], [
        ['دسته', 'مبلغ'],
        ['چای سبز', 100],
        ['شکر', 90],
      ]);
      await app.press('بازگشت');
      await app.text('بخش های سیستم');
    });
  });

  describe('the AI data-entry dialog', () => {
    const assistantSaid = (text) =>
      By.xpath(`//p[@data-role='assistant' and normalize-space(.)=${xpathLiteral(text)}]`);
    const send = async (text) => {
      const field = await app.visible(By.css(`textarea[placeholder=${xpathLiteral(t.message)}]`), 'the message field');
      await app.fill(field, text);
      await app.press(t.send);
    };
    const dialogTitle = By.xpath(`//h2[normalize-space(.)=${xpathLiteral(t.dialog)}]`);
    // A success closes the dialog; a failure says why in the chat.
    const closedAfterSuccess = () =>
      app.gone(dialogTitle, 'the dialog, closed after success').catch(async (error) => {
        const chat = await app.driver.findElements(By.css('[data-testid="ai-dialog-chat"]'));
        throw new Error(`${error.message}; the chat reads: ${chat.length ? await chat[0].getText() : '(none)'}`);
      });

    test('creates a currency, then renames it keeping its rate', async () => {
      await app.press(t.aiButton);
      await app.visible(dialogTitle, 'the dialog');
      // The SDK the report page loaded serves the dialog: no credential form.
      await app.button('create currency USD with rate 1');
      const chatsBefore = sdk.chats.length;
      sdk.answer('{"action":"create","entity":"Currency","data":{"name":"درهم","rate":80}}');
      await send('ارز درهم با نرخ ۸۰ ایجاد کن');
      await closedAfterSuccess();
      const [created] = await queryRows(app, "SELECT id, name, base, rate FROM currencies WHERE name = 'درهم'");
      assert.equal(created.rate, 80);
      const system = sdk.chats[chatsBefore].messages[0].content;
      assert.match(system, /\n\nAvailable currencies: \[\{"id":\d+,"name":/);

      await app.press(t.aiButton);
      await app.visible(assistantSaid('ارز درهم ایجاد شد.'), 'the kept chat');
      sdk.answer(`{"action":"update","entity":"currency","data":{"id":${created.id},"name":"AED"}}`);
      await send('نام ارز درهم را AED بگذار');
      await closedAfterSuccess();
      const [renamed] = await queryRows(app, 'SELECT name, base, rate FROM currencies WHERE id = ?', [created.id]);
      assert.deepEqual(renamed, { name: 'AED', base: created.base, rate: 80 });
    });

    test('refuses a unit-group update and reports an unusable answer', async () => {
      await app.press(t.aiButton);
      await app.visible(assistantSaid('ارز AED بروزرسانی شد.'), 'the kept chat');
      const groups = await queryRows(app, 'SELECT COUNT(*) AS n FROM unit_groups');
      sdk.answer('{"action":"update","entity":"unitGroup","data":{"id":1,"name":"وزن"}}');
      await send('گروه واحد ۱ را وزن بنام');
      await app.visible(assistantSaid('unit_group فقط ایجاد دارد، بروزرسانی پشتیبانی نمیشود.'), 'the refusal');
      assert.deepEqual(await queryRows(app, 'SELECT COUNT(*) AS n FROM unit_groups'), groups);

      const chatsBefore = sdk.chats.length;
      sdk.answer('Sure, I will create it.', 'Here you go: a currency.');
      await send('یک ارز بساز');
      await app.visible(By.xpath("//p[@data-role='assistant' and starts-with(normalize-space(.), 'خطا: ')]"), 'the failure');
      assert.equal(sdk.chats.length, chatsBefore + 2);
      assert.match(sdk.chats.at(-1).messages.at(-1).content, /^پاسخ قبلی JSON معتبر نبود\./);
      await app.visible(dialogTitle, 'the dialog, still open');
      await app.screenshot('ai-dialog', null, { top: false });
      await app.press(t.close);
      await app.gone(dialogTitle, 'the dialog');
    });
  });
});
