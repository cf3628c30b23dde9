// Purchases: a purchase of two lines, a cost and a first payment from an account; the checks a
// user meets; an edit of a line and a cost; the detail with its payments; the printed invoice;
// a purchase a sale draws on cannot be deleted; the supplier-balance page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { invoke, queryValue, seed } from '../lib/bridge.js';
import { openDashboardCard, openSignedIn, today } from '../lib/flows.js';
import { pdfPages, pdfText } from '../lib/saved.js';
import { xpathLiteral } from '../lib/window.js';

const t = {
  card: 'مدیریت خریداری',
  back: 'بازگشت به داشبورد',
  add: 'افزودن خریداری جدید',
  save: 'ذخیره',
  addLine: '+ افزودن آیتم',
  addCost: '+ افزودن هزینه اضافی',
  search: 'تاریخ، یادداشت یا تمویل کننده...',
  productSearch: 'جستجوی محصول (نام یا بارکد)',
  created: 'خریداری با موفقیت ایجاد شد',
  firstPaid: 'پرداخت اولیه با موفقیت ثبت شد',
  updated: 'خریداری با موفقیت بروزرسانی شد',
  detail: 'جزئیات خریداری',
  addPayment: 'افزودن پرداخت',
  invoice: 'چاپ فاکتور',
};

const owner = { username: 'buyer', email: 'buyer@example.com', password: 'buyer-pass-1' };

describe('purchases', () => {
  let group;
  let app;
  let accountId;

  const cells = async (row) => Promise.all((await row.findElements(By.css('td'))).map(async (td) => (await td.getText()).trim()));
  const listRow = (batch) => app.visible(By.xpath(`//table//tr[td//span[normalize-space(.)=${xpathLiteral(batch)}]]`), `the row of ${batch}`);
  const rowButton = async (batch, title) => (await listRow(batch)).findElement(By.xpath(`.//button[@title=${xpathLiteral(title)}]`));
  const dialog = (heading) =>
    app.visible(By.xpath(`//h2[normalize-space(.)=${xpathLiteral(heading)}]/ancestor::div[contains(@class,'rounded-3xl')][1]`), `dialog "${heading}"`);
  // A control of the form, by its small label, inside `scope`.
  const control = (scope, label, tag = 'input') => scope.findElement(By.xpath(`.//div[span[normalize-space(.)=${xpathLiteral(label)}]]//${tag}`));
  const line = (n) => app.visible(By.css(`div[data-line="${n}"]`), `line ${n}`);
  const chooseIn = (select, option) => app.choose(select, option);
  const chooseBy = async (first, option) => chooseIn(await app.selectOffering(first), option);
  const fillLine = async (n, { product, unit, price, amount }) => {
    const box = await line(n);
    if (product) {
      await (await box.findElement(By.xpath(`.//button[.//span[normalize-space(.)="انتخاب محصول"]]`))).click();
      await app.fill(await app.field(t.productSearch), product);
      await app.press(product);
    }
    if (unit) await chooseIn(await control(box, 'واحد', 'select'), unit);
    if (price !== undefined) await app.fillNumber(await control(box, 'قیمت واحد'), price);
    if (amount !== undefined) await app.fillNumber(await control(box, 'مقدار'), amount);
  };
  // Waits until the element's text holds `text`.
  const textIn = async (locator, text) => {
    const element = await app.visible(locator, `"${text}"`);
    await app.until(async () => (await element.getText()).replace(/\s+/g, ' ').includes(text), `"${text}" shown`);
    return element;
  };
  const purchaseCount = () => queryValue(app, 'SELECT COUNT(*) FROM purchases');
  const balance = () => invoke(app, 'get_account_balance_by_currency', { accountId, currencyId: 1 });
  const reopen = async () => {
    await app.press(t.back);
    await openDashboardCard(app, t.card);
  };

  before(async () => {
    ({ group, app } = await openSignedIn('purchases', owner));
    await seed(app, [
      ["INSERT INTO suppliers (id, full_name, phone, address) VALUES (1, 'Karimi Traders', '0700111222', 'Kabul, Mandawi')"],
      ["INSERT INTO products (id, name, bar_code) VALUES (1, 'Green Tea', '590001'), (2, 'Sugar', NULL)"],
      ["INSERT INTO customers (id, full_name, phone, address) VALUES (1, 'Walk-in', '0700', 'Kabul')"],
    ]);
    const account = await invoke(app, 'create_account', {
      name: 'Till',
      currencyId: 1,
      coaCategoryId: null,
      accountCode: '1001',
      accountType: null,
      initialBalance: 0,
      notes: null,
    });
    accountId = account.id;
    await invoke(app, 'deposit_account', {
      accountId,
      amount: 1000,
      currency: 'افغانی',
      rate: 1,
      transactionDate: await today(app),
      isFull: false,
      notes: null,
    });
    await openDashboardCard(app, t.card);
    await app.text('هیچ دادهای یافت نشد');
  });
  after(async () => {
    await group?.close();
  });

  test('the form refuses a purchase without supplier, and one whose second line has no unit, sending nothing', async () => {
    await app.press(t.add);
    await app.press(t.save);
    await app.toast('تمویل کننده الزامی است');
    await chooseBy('انتخاب تمویل کننده', 'Karimi Traders');
    await app.press(t.addLine);
    await app.press(t.addLine);
    await fillLine(1, { product: 'Green Tea (590001)', unit: 'عدد', price: 20, amount: 10 });
    await fillLine(2, { product: 'Sugar', price: 30, amount: 5 });
    await app.press(t.save);
    await app.toast('آیتم 2 ناقص است');
    assert.equal(await purchaseCount(), 0);
    await app.toastsGone();

    // A price pasted as the app prints it is its number; one that is still no number is
    // refused at its field, not taken for a line without a price.
    const first = await line(1);
    const price = await control(first, 'قیمت واحد');
    await app.paste(price, '1,050,000');
    await app.until(async () => (await (await control(first, 'جمع کل')).getAttribute('value')) === '10,500,000', 'the line total 10,500,000');
    await app.paste(price, '۱۲۳ افغانی');
    await app.press(t.save);
    assert.equal(await app.run('return arguments[0].validationMessage;', price), 'لطفاً یک عدد وارد کنید');
    await app.frames();
    assert.deepEqual(await app.run('return [...document.querySelectorAll(\'[role="status"]\')].map((toast) => toast.textContent);'), []);
    await app.fillNumber(price, 20);
  });

  test('create with two lines, a cost and a first payment from the account', async () => {
    await fillLine(2, { unit: 'کیلوگرم' });
    // A unit of 12 pieces asks for a wholesale price; a unit of 1 does not.
    const first = await line(1);
    await app.fillNumber(await control(first, 'تعداد واحد'), 1);
    assert.equal((await first.findElements(By.xpath('.//div[span[normalize-space(.)="قیمت عمده"]]'))).length, 0);
    await app.fillNumber(await control(first, 'تعداد واحد'), 12);
    await control(first, 'قیمت عمده');
    await app.fill(await control(first, 'تعداد واحد'), '');

    await app.press(t.addCost);
    await app.type('مثال: حمل و نقل', 'Transport');
    const form = await dialog(t.add);
    await app.fillNumber(await form.findElement(By.css('div[data-cost="1"] input[type="number"]')), 50);
    await textIn(By.css('[data-form-total]'), 'مبلغ کل: 400');

    await app.fillNumber(await control(form, 'مبلغ پرداخت'), 300);
    await chooseBy('انتخاب حساب', 'Till (1001)');
    await textIn(By.css('[data-payment-total]'), 'مجموع: 300.00 افغانی');
    await app.screenshot('purchase-form', form, { top: false });
    await app.press(t.save);
    await app.toast(t.created);
    await app.toast(t.firstPaid);
    const row = await listRow('BATCH-000001');
    const shown = await cells(row);
    assert.match(shown[0], /Karimi Traders$/);
    assert.deepEqual([shown[1], ...shown.slice(3, 6)], ['BATCH-000001', '400 افغانی', '300 افغانی', '100 افغانی']);
    // What is still owed is red.
    assert.match(await (await row.findElement(By.xpath('./td[6]/span'))).getAttribute('class'), /text-red-600/);
    await app.visible(By.xpath('//p[@data-figure="count" and normalize-space(.)="۱"]'), 'the count in Persian digits');
    await app.visible(By.xpath('//p[@data-figure="value" and normalize-space(.)="400 افغانی"]'), 'the page value');
    await app.toastsGone();
    await app.screenshot('purchases', await app.footer());
    assert.equal(await balance(), 700);
  });

  test('a payment above the balance is refused; the dialog shows the lowered balance', async () => {
    await (await rowButton('BATCH-000001', t.addPayment)).click();
    const payment = await dialog('افزودن پرداخت - Karimi Traders');
    await chooseBy('انتخاب حساب (اختیاری)', 'Till (1001)');
    await app.text('موجودی حساب:');
    await app.visible(By.xpath('//div[@data-balance]//p[contains(normalize-space(.), "موجودی حساب: 700 افغانی")]'), 'the balance of 700');
    await app.fill(await app.field('مقدار را وارد کنید'), '800');
    await app.text('⚠️ موجودی کافی نیست');
    await app.screenshot('purchase-payment-dialog', payment, { top: false });
    // The rows behind the dialog carry buttons of that title too.
    await (await payment.findElement(By.xpath('.//button[@type="submit"]'))).click();
    await app.toast('خطا در ثبت پرداخت');
    assert.equal(await balance(), 700);
    await app.press('لغو');
    await app.toastsGone();
  });

  test('edit a line and a cost: the new total', async () => {
    await (await rowButton('BATCH-000001', 'ویرایش')).click();
    const form = await dialog('ویرایش');
    const first = await line(1);
    await app.until(async () => (await (await control(first, 'مقدار')).getAttribute('value')) === '10', 'the stored line');
    await app.fillNumber(await control(first, 'مقدار'), 12);
    await app.fillNumber(await form.findElement(By.css('div[data-cost="1"] input[type="number"]')), 60);
    await textIn(By.css('[data-form-total]'), 'مبلغ کل: 450');
    await app.press(t.save);
    await app.toast(t.updated);
    const shown = await cells(await listRow('BATCH-000001'));
    assert.deepEqual(shown.slice(3, 6), ['450 افغانی', '300 افغانی', '150 افغانی']);
    await app.toastsGone();
  });

  test('the detail shows "-" for blanks; deleting its payment gives the balance back', async () => {
    await (await rowButton('BATCH-000001', 'مشاهده')).click();
    const detail = await dialog(t.detail);
    const tea = await detail.findElement(By.xpath('.//tbody/tr[td[normalize-space(.)="Green Tea"]]'));
    assert.deepEqual(await cells(tea), ['Green Tea', 'عدد', '20', '12', '-', '-', '-', '-', '-', '240']);
    await textIn(By.css('[data-detail-sums]'), 'مجموع آیتمها: 390 افغانی');
    await textIn(By.css('[data-detail-sums]'), 'مبلغ کل: 450 افغانی');
    await textIn(By.css('li[data-payment]'), '300 افغانی × 1 = 300 افغانی');
    await app.screenshot('purchase-detail', detail, { top: false });
    await (await detail.findElement(By.css('button[title="حذف پرداخت"]'))).click();
    await app.toast('پرداخت با موفقیت حذف شد');
    await app.text('هیچ پرداختی ثبت نشده است');
    assert.equal(await balance(), 1000);

    // The payment dialog over the detail shows the whole balance again.
    await (await detail.findElement(By.xpath(`.//button[normalize-space(.)=${xpathLiteral(t.addPayment)}]`))).click();
    await chooseBy('انتخاب حساب (اختیاری)', 'Till (1001)');
    await app.visible(By.xpath('//div[@data-balance]//p[contains(normalize-space(.), "موجودی حساب: 1,000 افغانی")]'), 'the balance given back');
    await app.press('لغو');
    await dialog(t.detail);
    await app.toastsGone();
  });

  test('the invoice: figures, QR code, printing, and back to the detail', async () => {
    await app.press(t.invoice);
    await app.text('فاکتور خرید رسمی');
    const totals = await app.visible(By.css('[data-invoice-totals]'), 'the totals card');
    assert.match(await totals.getText(), /450 افغانی[\s\S]*450 افغانی/);
    const lines = await Promise.all(
      (await app.driver.findElements(By.css('[data-invoice-lines] tbody tr'))).map(cells),
    );
    assert.deepEqual(lines, [
      ['1', 'Green Tea', 'عدد', '12', '20 افغانی', '240 افغانی'],
      ['2', 'Sugar', 'کیلوگرم', '5', '30 افغانی', '150 افغانی'],
    ]);
    const qr = await app.visible(By.css('img[alt="QR"]'), 'the QR image');
    assert.ok((await qr.getAttribute('src')).startsWith('data:image/png;base64,'));
    // Drawn 200 pixels wide, shown at 40 × 40.
    await app.until(async () => (await app.run('return arguments[0].naturalWidth;', qr)) === 200, 'the QR image drawn');
    assert.deepEqual(await app.run('const r = arguments[0].getBoundingClientRect(); return [r.width, r.height];', qr), [40, 40]);
    await app.screenshot('purchase-invoice', await app.visible(By.css('.invoice-card'), 'the invoice card'));
    const pdf = await group.printDuring(() => app.press(t.invoice));
    assert.ok(pdfPages(pdf) >= 1);
    // The left-most column (the line amounts) is printed whole, not cut at the sheet's edge.
    assert.match(pdfText(pdf), /\b240\b[\s\S]*\b150\b[\s\S]*\b450\b/);
    assert.match(pdfText(pdf), /Karimi Traders/);
    await app.press('بستن');
    await dialog(t.detail);
    await (await (await dialog(t.detail)).findElement(By.xpath('.//button[normalize-space(.)="بستن"]'))).click();
  });

  test('a purchase a sale draws on is not deleted', async () => {
    const day = await today(app);
    const drawn = await invoke(app, 'create_purchase', {
      supplierId: 1,
      date: day,
      notes: 'drawn on',
      currencyId: 1,
      additionalCosts: [],
      items: [[2, 1, 10, 100, null, null, null, null, null]],
    });
    const [, items] = await invoke(app, 'get_purchase', { id: drawn.id });
    await invoke(app, 'db_execute', {
      sql: 'INSERT INTO sales (id, customer_id, date, currency_id, exchange_rate, total_amount, base_amount, paid_amount) VALUES (1, 1, ?, 1, 1, 150, 150, 0)',
      params: [day],
    });
    await invoke(app, 'db_execute', {
      sql: 'INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id) VALUES (1, 2, 1, 15, 10, 150, ?)',
      params: [items[0].id],
    });
    await reopen();
    await (await rowButton('BATCH-000002', 'حذف')).click();
    await app.text('آیا از حذف این خریداری اطمینان دارید؟');
    const confirm = await app.visible(
      By.xpath('//*[text()[contains(., "آیا از حذف این خریداری اطمینان دارید؟")]]/ancestor::div[.//button][1]//button[normalize-space(.)="حذف"]'),
      'the confirm button',
    );
    await confirm.click();
    await app.toast('خطا در حذف خریداری');
    await app.press('لغو');
    await listRow('BATCH-000002');
    assert.equal(await purchaseCount(), 2);

    // The search finds by supplier and notes, from page 1.
    await app.fill(await app.field(t.search), 'drawn');
    await app.gone(By.xpath('//tr[td//span[normalize-space(.)="BATCH-000001"]]'), 'the purchase without those notes');
    await listRow('BATCH-000002');
    await app.fill(await app.field(t.search), '');
    await listRow('BATCH-000001');
    await app.toastsGone();
  });

  // The supplier page opens this page with its header action.
  test('supplier balances: list, search, a payment edited and deleted, the account following', async () => {
    await app.press(t.back);
    await openDashboardCard(app, 'تمویل کننده ها');
    await app.press('بیلانس تمویل کننده ها');
    await app.text('هیچ دادهای یافت نشد');
    const purchaseChoice = By.xpath('//select[option[normalize-space(.)="خریداری را انتخاب کنید"]]');
    const formOpen = async () => (await app.driver.findElements(purchaseChoice)).length > 0;
    await app.pressFor('ثبت پرداخت جدید', formOpen, 'the payment form');
    const purchase = await app.visible(purchaseChoice, 'the purchase choice');
    await (await purchase.findElement(By.xpath('./option[contains(., "450")]'))).click();
    await chooseBy('انتخاب حساب (اختیاری)', 'Till');
    await app.fill(await app.field('مقدار را وارد کنید'), '200');
    await app.fill(await app.visible(By.css('textarea[placeholder="یادداشت (اختیاری)"]'), 'notes'), 'first part');
    await app.press(t.save);
    await app.toast('پرداخت با موفقیت ثبت شد');
    assert.equal(await balance(), 800);
    const row = () => app.visible(By.xpath('//table//tr[td[normalize-space(.)="first part"]]'), 'the payment row');
    await textIn(By.xpath('//table//tr[td[normalize-space(.)="first part"]]/td[1]'), 'باقیمانده: 250 افغانی');
    await app.screenshot('supplier-balances', await app.footer());

    await (await (await row()).findElement(By.css('button[title="ویرایش"]'))).click();
    const chosen = await app.visible(By.xpath('//select[option[normalize-space(.)="خریداری را انتخاب کنید"]]'), 'the purchase choice');
    assert.equal(await chosen.getAttribute('disabled'), 'true');
    await app.fill(await app.field('مقدار را وارد کنید'), '250');
    await app.press(t.save);
    await app.toast('پرداخت با موفقیت بروزرسانی شد');
    await textIn(By.xpath('//table//tr[td[normalize-space(.)="first part"]]/td[1]'), 'باقیمانده: 200 افغانی');
    assert.equal(await balance(), 750);

    // The search matches currency, notes and amount, not the date.
    const search = await app.field('جستجو بر اساس ارز یا تاریخ...');
    await app.fill(search, 'nothing like it');
    await app.text('هیچ دادهای یافت نشد');
    await app.fill(search, 'first');
    await row();

    await (await (await row()).findElement(By.css('button[title="حذف"]'))).click();
    await app.visible(
      By.xpath('//*[text()[contains(., "آیا از حذف این پرداخت اطمینان دارید؟")]]/ancestor::div[.//button][1]//button[normalize-space(.)="حذف"]'),
      'the confirm button',
    ).then((button) => button.click());
    await app.toast('پرداخت با موفقیت حذف شد');
    await app.text('هیچ دادهای یافت نشد');
    assert.equal(await balance(), 1000);
  });
});
