// Sales: a sale entered through the form from the oldest batch, the refusals of the form
// and of the native stock check, an edit, a sale's payments, discount codes, an initial
// payment and the new-sale shortcut.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By, Key, Select, until } from 'selenium-webdriver';
import { openDashboardCard, openSignedIn } from '../lib/flows.js';
import { invoke, seed } from '../lib/bridge.js';

const owner = { username: 'owner', email: 'owner@example.com', password: 'owner-pass-1' };
const FORM = "//div[@role='dialog'][.//h2[normalize-space(.)='ثبت فروش جدید' or normalize-space(.)='ویرایش']]";
const DETAIL = "//div[@role='dialog'][.//h2[normalize-space(.)='جزئیات فروش']]";

describe('sales', () => {
  let group;
  let app;

  const inForm = (css) => app.visible(By.xpath(`${FORM}`), 'the sale form').then((form) => form.findElement(By.css(css)));
  const choose = async (element, text) => {
    await app.scrollTo(element);
    await new Select(element).selectByVisibleText(text);
  };
  // A flow that failed halfway leaves its dialog open; a click on the backdrop closes it, as for a user.
  const closeDialogs = () => app.run("document.querySelectorAll('div.fixed.inset-0').forEach((backdrop) => backdrop.click());");
  const sales = async () => (await invoke(app, 'get_sales', { page: 1, perPage: 100 })).items;

  // A new form with the customer and one line of green tea, its price taken from the oldest batch.
  const newSaleWithTea = async () => {
    await app.pressFor('ثبت فروش جدید', until.elementLocated(By.xpath(FORM)), 'the sale form');
    await choose(await inForm('select[name=customer]'), 'کریم');
    await app.press('افزودن آیتم');
    await app.press('انتخاب محصول');
    const option = await app.visible(By.xpath("//button[starts-with(normalize-space(.), 'چای سبز')]"), 'the product option');
    await option.click();
    await app.until(async () => (await (await inForm('input[name=perPrice]')).getAttribute('value')) === '12', 'the retail price of the oldest batch');
  };
  const setNumber = async (css, value) => app.fillNumber(await inForm(css), value);
  // The code field rewrites what is typed (trimmed, in capitals), so its value is read afterwards.
  const typeCode = async (text) => {
    const field = await inForm('input[name=discountCode]');
    await app.scrollTo(field);
    await app.run(
      `const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
       set.call(arguments[0], arguments[1]);
       arguments[0].dispatchEvent(new Event('input', { bubbles: true }));`,
      field,
      text,
    );
  };
  const rowOf = (id) => app.visible(By.xpath(`//tr[td[normalize-space(.)='#${id}']]`), `the row of sale ${id}`);
  // The row once the list stands still: a search typed key by key reloads the list for each
  // key, so a row found early may be replaced by the next answer.
  const settledRowOf = async (id) => {
    let row;
    await app.until(async () => {
      try {
        row = await rowOf(id);
        await app.settled(row);
        return true;
      } catch (error) {
        if (error.name === 'StaleElementReferenceError') return false;
        throw error;
      }
    }, `the row of sale ${id} standing still`);
    return row;
  };
  const cellText = async (row, attribute) => (await (await row.findElement(By.css(`[${attribute}]`))).getText()).trim();

  before(async () => {
    ({ group, app } = await openSignedIn('sales', owner));
    await seed(app, [
      ["INSERT INTO customers (id, full_name, phone, address) VALUES (1, 'کریم', '0700', 'کابل')"],
      ["INSERT INTO suppliers (id, full_name, phone, address) VALUES (1, 'تمویل کننده', '0701', 'کابل')"],
      ["INSERT INTO products (id, name, unit) VALUES (1, 'چای سبز', 'جعبه')"],
      ["INSERT INTO purchases (id, supplier_id, date, batch_number) VALUES (1, 1, '2024-01-10', 'B-OLD'), (2, 1, '2024-02-10', 'B-NEW')"],
      // Two boxes of 12 in the oldest batch, five in the newer one.
      ['INSERT INTO purchase_items (id, purchase_id, product_id, unit_id, per_price, amount, total, per_unit, wholesale_price, retail_price) VALUES ' +
        '(1, 1, 1, 2, 100, 2, 200, 12, 130, 12), (2, 2, 1, 2, 110, 5, 550, 12, 140, 13)'],
      ["INSERT INTO accounts (id, name, account_type, currency_id) VALUES (1, 'Cash', 'Asset', 1), (2, 'Accounts Receivable', 'Asset', 1), (3, 'Sales Revenue', 'Revenue', 1)"],
      ["INSERT INTO sale_discount_codes (code, type, value, min_purchase, valid_to) VALUES ('OLD10', 'percent', 10, 0, '2020-01-01')"],
    ]);
    await openDashboardCard(app, 'مدیریت فروشات');
    await app.text('مدیریت فروشات');
  });
  after(async () => {
    await group?.close();
  });

  test('refusals: the preview checks the batch, the native check has the last word', async () => {
    await newSaleWithTea();
    await choose(await inForm('select[name=saleType]'), 'عمده فروشی');
    await setNumber('input[name=amount]', 3);
    await app.press('ذخیره');
    await app.toast('مقدار از موجودی بیشتر است (آیتم 1)');
    assert.equal((await sales()).length, 0, 'nothing was sent');

    // Retail: 2 boxes hold 24 pieces, so 20 passes the preview; 20 boxes of 12 do not pass the native check.
    await choose(await inForm('select[name=saleType]'), 'خرده فروشی');
    await setNumber('input[name=amount]', 20);
    await app.press('ذخیره');
    await app.toast('موجودی دسته کافی نیست (Insufficient batch stock)');
    assert.equal((await sales()).length, 0);
    await app.press('لغو');
  });

  test('a wholesale line with its own and an order discount: the list shows the stored figures', async () => {
    await closeDialogs();
    await app.toastsGone();
    await newSaleWithTea();
    await choose(await inForm('select[name=saleType]'), 'عمده فروشی');
    assert.equal(await (await inForm('input[name=perPrice]')).getAttribute('value'), '130');
    await setNumber('input[name=amount]', 1);
    const lineKind = (await (await app.visible(By.xpath(FORM), 'form')).findElements(By.xpath(".//select[option[@value='percent']]")))[0];
    await choose(lineKind, 'درصد');
    const lineValue = await lineKind.findElement(By.xpath('ancestor::label/following-sibling::label[1]//input'));
    await app.fillNumber(lineValue, 10);
    await choose(await inForm('select[name=orderDiscountType]'), 'درصد');
    await setNumber('input[name=orderDiscountValue]', 10);
    assert.equal((await (await inForm('[data-subtotal]')).getText()).trim(), '117');
    assert.equal((await (await inForm('[data-total]')).getText()).trim(), '105.3');
    await app.screenshot('sales-form', await app.visible(By.xpath(FORM), 'form'), { top: false });
    await app.press('ذخیره');
    await app.toast('فروش با موفقیت ثبت شد');

    const [sale] = await sales();
    assert.equal(sale.total_amount, 105.3);
    const row = await rowOf(sale.id);
    assert.match(await cellText(row, 'data-total'), /^105\.3/);
    assert.equal(await cellText(row, 'data-remaining'), '105.3 افغانی');
    await app.screenshot('sales-list', row);
  });

  test('edit: a changed amount is stored; a sale deleted meanwhile opens no form', async () => {
    await closeDialogs();
    await app.toastsGone();
    const [sale] = await sales();
    const row = await rowOf(sale.id);
    await (await row.findElement(By.css("button[title='ویرایش']"))).click();
    const editForm = await app.visible(By.xpath(`${FORM}[.//h2[normalize-space(.)='ویرایش']]`), 'the edit form');
    // The form opens with its batch choices there, the line's batch chosen.
    const [stored] = await invoke(app, 'get_sale_items', { saleId: sale.id });
    const [batch] = await editForm.findElements(By.css('select[name=batch]'));
    assert.ok(batch, 'the batch choice is there when the form opens');
    assert.equal(await batch.getAttribute('value'), String(stored.purchase_item_id));
    await setNumber('input[name=amount]', 0.5);
    await app.press('ذخیره');
    await app.toast('فروش با موفقیت بروزرسانی شد');
    const [line] = await invoke(app, 'get_sale_items', { saleId: sale.id });
    assert.equal(line.amount, 0.5);
    await (await (await rowOf(sale.id)).findElement(By.css("button[title='ویرایش']"))).click();
    await app.until(async () => (await (await inForm('input[name=amount]')).getAttribute('value')) === '0.5', 'the stored amount in the form');
    await app.press('لغو');

    // Another sale, gone before its edit is opened.
    const created = await invoke(app, 'create_sale', {
      customerId: 1, date: '2024-05-01', notes: null, currencyId: null, exchangeRate: 1, paidAmount: 0,
      additionalCosts: [], items: [[1, 2, 5, 0.1, 2, 'retail', null, 0]], serviceItems: [], orderDiscountType: null, orderDiscountValue: 0,
    });
    await app.type('جستجو بر اساس تاریخ، مشتری، شماره تماس یا یادداشت...', '2024-05');
    const stale = await settledRowOf(created.id);
    await invoke(app, 'delete_sale', { id: created.id });
    await (await stale.findElement(By.css("button[title='ویرایش']"))).click();
    await app.toast('خطا در دریافت جزئیات فروش');
    assert.equal((await app.driver.findElements(By.xpath(FORM))).length, 0, 'no form for a sale that is gone');
    await app.type('جستجو بر اساس تاریخ، مشتری، شماره تماس یا یادداشت...', '');
  });

  test('detail: a payment into an account, its deletion, then the sale deleted', async () => {
    await closeDialogs();
    await app.toastsGone();
    const [sale] = await sales();
    await (await (await rowOf(sale.id)).findElement(By.css("button[title='مشاهده']"))).click();
    const detail = await app.visible(By.xpath(DETAIL), 'the sale details');
    const remaining = async () => (await app.visible(By.xpath(`${DETAIL}//div[p[normalize-space(.)='باقی مانده']]/p[2]`), 'the remaining card')).getText();
    const before = await remaining();
    await choose(await detail.findElement(By.css('select[name=paymentCurrency]')), 'افغانی');
    await choose(await detail.findElement(By.css('select[name=paymentAccount]')), 'Cash');
    await app.fillNumber(await detail.findElement(By.css('input[name=paymentAmount]')), 20);
    await app.visible(By.xpath(`${DETAIL}//*[@data-balance][contains(., 'موجودی حساب:')][contains(., 'موجودی پس از پرداخت:')]`), 'the balance lines');
    await app.screenshot('sales-detail', detail, { top: false });
    await app.press('افزودن پرداخت');
    await app.toast('پرداخت با موفقیت ثبت شد');
    await app.visible(By.xpath(`${DETAIL}//*[@data-payment]`), 'the payment');
    await app.until(async () => (await remaining()) !== before, 'the remaining amount to drop');
    const figure = (text) => Number(text.replace(/,/g, ''));
    assert.ok(Math.abs(figure(await remaining()) - (figure(before) - 20)) < 1e-9);

    // The page reloads under the dialog; the dialog stays, the same one, with the payment listed.
    assert.ok(await detail.isDisplayed(), 'the details stay open after the payment');
    await (await app.visible(By.xpath(`${DETAIL}//*[@data-payment]//button[@title='حذف']`), 'payment delete')).click();
    await app.driver.wait(until.alertIsPresent(), 5000);
    await app.driver.switchTo().alert().accept();
    await app.toast('پرداخت حذف شد');
    await app.text('هیچ پرداختی ثبت نشده است');
    await app.until(async () => (await remaining()) === before, 'the remaining amount back');
    assert.ok(await detail.isDisplayed(), 'the details stay open after the deletion');
    await app.press('بستن');

    await (await (await rowOf(sale.id)).findElement(By.css("button[title='حذف']"))).click();
    await app.text('آیا از حذف این فروش اطمینان دارید؟');
    const confirm = await app.visible(By.xpath("//div[p[normalize-space(.)='آیا از حذف این فروش اطمینان دارید؟']]//button[normalize-space(.)='حذف']"), 'confirm');
    await confirm.click();
    await app.toast('فروش با موفقیت حذف شد');
    await app.gone(By.xpath(`//tr[td[normalize-space(.)='#${sale.id}']]`), 'the deleted sale');
  });

  test('codes: kept upper-cased, a duplicate refused, applied in the form, an expired one refused', async () => {
    await closeDialogs();
    await app.toastsGone();
    await app.press('کدهای تخفیف');
    await app.text('مدیریت کدهای تخفیف');
    await app.type('مثلاً SUMMER20', 'summer20 ');
    const dialog = await app.visible(By.xpath("//div[@role='dialog'][.//h2[normalize-space(.)='مدیریت کدهای تخفیف']]"), 'codes');
    await app.fillNumber(await dialog.findElement(By.css('input[name=value]')), 20);
    await app.fillNumber(await dialog.findElement(By.css('input[name=maxUses]')), 5);
    await app.press('افزودن کد تخفیف');
    await app.toast('کد تخفیف ثبت شد');
    const row = await app.visible(By.xpath("//tr[@data-code='SUMMER20']"), 'the new code');
    assert.equal((await (await row.findElement(By.css('[data-uses]'))).getText()).trim(), '0 / 5');
    await app.screenshot('sales-codes', dialog, { top: false });

    // The dialog stays open with its form emptied for the next code.
    assert.ok(await dialog.isDisplayed(), 'the codes dialog stays open after the save');
    assert.equal(await (await dialog.findElement(By.css('input[name=code]'))).getAttribute('value'), '');
    await app.type('مثلاً SUMMER20', 'Summer20');
    await app.press('افزودن کد تخفیف');
    await app.toast('این کد تخفیف قبلاً ثبت شده است');
    await app.press('بستن');

    await closeDialogs();
    await app.toastsGone();
    await newSaleWithTea();
    await setNumber('input[name=amount]', 1);
    await typeCode('summer20');
    assert.equal(await (await inForm('input[name=discountCode]')).getAttribute('value'), 'SUMMER20');
    await app.press('اعمال کد');
    await app.toast('کد تخفیف اعمال شد');
    assert.equal(await (await inForm('select[name=orderDiscountType]')).getAttribute('value'), 'percent');
    assert.equal(await (await inForm('input[name=orderDiscountValue]')).getAttribute('value'), '20');
    await typeCode('old10');
    await app.until(async () => (await (await inForm('input[name=discountCode]')).getAttribute('value')) === 'OLD10', 'the code in capitals');
    await app.press('اعمال کد');
    await app.toast('Discount code has expired');
    assert.equal(await (await inForm('input[name=orderDiscountValue]')).getAttribute('value'), '20', 'the discount stays');
    await app.press('لغو');
  });

  test('an initial payment of 500 beside a paid amount of 300 records one payment of 500', async () => {
    await closeDialogs();
    await app.toastsGone();
    await newSaleWithTea();
    await setNumber('input[name=amount]', 1);
    await setNumber('input[name=paidAmount]', 300);
    await app.fill(await inForm('input[name=initialAmount]'), '500');
    assert.equal(await (await inForm('select[name=initialCurrency]')).getAttribute('value'), '1', 'the base currency');
    await app.press('ذخیره');
    await app.toast('پرداخت اولیه با موفقیت ثبت شد');
    const [sale] = await sales();
    const payments = await invoke(app, 'get_sale_payments', { saleId: sale.id });
    assert.deepEqual(payments.map((p) => p.amount), [500]);
    assert.equal(sale.paid_amount, 500);
  });

  test('Ctrl+T on the dashboard opens the sale form', async () => {
    await app.press('بازگشت به داشبورد');
    await app.text('مدیریت اجناس');
    await app.driver.findElement(By.css('body')).sendKeys(Key.chord(Key.CONTROL, 't'));
    await app.visible(By.xpath(`${FORM}[.//h2[normalize-space(.)='ثبت فروش جدید']]`), 'the form from the shortcut');
    await app.screenshot('sales-shortcut', await app.visible(By.xpath(FORM), 'form'), { top: false });
  });
});
