// The catalogue pages: units with their converter and groups, products with a large picture,
// bar and QR codes saved as PNG files, and services; each refuses to delete what a document uses.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { openDashboardCard, openSignedIn } from '../lib/flows.js';
import { decodePng } from '../lib/png.js';
import { xpathLiteral } from '../lib/window.js';
import { noisePng, queryValue, seed } from '../lib/bridge.js';

const owner = { username: 'stock', email: 'stock@example.com', password: 'stock-pass-1' };
const MiB = 1024 * 1024;

describe('catalogue pages', () => {
  let group;
  let app;

  const dialog = () => app.visible(By.css('[role="dialog"]'), 'the dialog');
  const inDialog = async (css) => (await dialog()).findElement(By.css(css));
  // The select under a field's label.
  const fieldSelect = (label) => app.visible(By.xpath(`//div[span[normalize-space(text())=${xpathLiteral(label)}]]//select`), `choice "${label}"`);
  const choose = (select, option) => app.choose(select, option);
  const selectedText = async (select) => app.run('return arguments[0].selectedOptions[0].textContent;', select);
  const optionTexts = async (select) => app.run('return [...arguments[0].options].map((o) => o.textContent);', select);
  const saved = async (toast) => {
    await app.press('ذخیره');
    await app.toast(toast);
    await app.toastsGone();
  };
  const confirmDelete = async (question) => {
    await app.text(question);
    const button = await app.visible(
      By.xpath(`//*[text()[contains(., ${xpathLiteral(question)})]]/ancestor::div[.//button][1]//button[normalize-space(.)="حذف"]`),
      'confirm delete button',
    );
    await button.click();
  };
  const back = () => app.press('بازگشت به داشبورد');

  before(async () => {
    ({ group, app } = await openSignedIn('catalogue', owner));
  });
  after(async () => {
    await group?.close();
  });

  describe('units', () => {
    const unitCard = (name) => app.visible(By.css(`[data-unit=${JSON.stringify(name)}]`), `unit card "${name}"`);

    test('a group made in the unit form is selected there; an emptied ratio is stored as 1', async () => {
      await openDashboardCard(app, 'تنظیمات شرکت');
      await app.press('مدیریت واحدها');
      await unitCard('جعبه');
      await app.press('افزودن واحد جدید');
      await app.type('نام واحد را وارد کنید (مثال: کیلوگرم، متر، عدد)', 'بسته');
      await app.press('افزودن گروه');
      await app.type('نام گروه (مثال: وزن، طول)', 'بسته‌بندی');
      await app.screenshot('unit-group-dialog', await app.field('نام گروه (مثال: وزن، طول)'), { top: false });
      // The group dialog lies over the unit form, each with its own "ذخیره".
      const groupDialog = await app.visible(By.xpath('//div[@role="dialog"][.//input[@placeholder="نام گروه (مثال: وزن، طول)"]]'), 'the group dialog');
      await (await groupDialog.findElement(By.xpath('.//button[normalize-space(.)="ذخیره"]'))).click();
      await app.toast('گروه با موفقیت اضافه شد');
      await app.textGone('نام گروه (مثال: وزن، طول)');
      assert.equal(await selectedText(await inDialog('select')), 'بسته‌بندی');
      const ratio = await inDialog('input[type="number"]');
      await app.fill(ratio, '');
      await app.screenshot('unit-form', ratio, { top: false });
      await saved('واحد با موفقیت ایجاد شد');
      const card = await unitCard('بسته');
      assert.match(await card.getText(), /بسته‌بندی/);
      assert.match(await card.getText(), /نسبت: 1(?![0-9.])/);
      assert.equal(await queryValue(app, "SELECT ratio FROM units WHERE name = 'بسته'"), 1);
    });

    test('3 جعبه are 36 عدد and back 0.25; "به" lists the group only', async () => {
      await app.type('۰', '3');
      await choose(await fieldSelect('از'), 'جعبه (تعداد)');
      const to = await fieldSelect('به');
      const offered = await optionTexts(to);
      assert.ok(offered.includes('عدد (تعداد)') && offered.includes('کارتن (تعداد)'), offered.join());
      assert.ok(!offered.some((o) => o.includes('(وزن)')), offered.join());
      await choose(to, 'عدد (تعداد)');
      const result = await app.visible(By.css('[data-conversion]'), 'the result');
      await app.until(async () => (await result.getText()) === '۳۶', 'the result 36');
      await app.screenshot('units', result);
      await choose(await fieldSelect('از'), 'عدد (تعداد)');
      assert.equal(await result.getText(), '—', 'a new from-unit clears the to-unit');
      await choose(await fieldSelect('به'), 'جعبه (تعداد)');
      await app.until(async () => (await result.getText()) === '۰٫۲۵', 'the result 0.25');
    });

    test('a unit on a purchase line is not deleted', async () => {
      const unitId = await queryValue(app, "SELECT id FROM units WHERE name = 'کارتن'");
      await seed(app, [
        ["INSERT INTO suppliers (id, full_name, phone, address) VALUES (90, 'تمویل', '0700', 'کابل')"],
        ["INSERT INTO products (id, name) VALUES (90, 'کالای خرید')"],
        ["INSERT INTO purchases (id, supplier_id, date, total_amount) VALUES (90, 90, '2025-01-01', 100)"],
        ['INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, total) VALUES (90, 90, ?, 10, 10, 100)', [unitId]],
      ]);
      const card = await unitCard('کارتن');
      await (await card.findElement(By.css('button[title="حذف"]'))).click();
      await confirmDelete('آیا از حذف این واحد اطمینان دارید؟');
      await app.toast('خطا در حذف واحد');
      await app.text('آیا از حذف این واحد اطمینان دارید؟');
      await app.press('لغو');
      await unitCard('کارتن');
      await app.toastsGone();
      await back();
    });
  });

  describe('products', () => {
    const row = (name) => app.visible(By.xpath(`//tr[.//*[normalize-space(.)=${xpathLiteral(name)}]]`), `row of ${name}`);
    const rowButton = async (name, title) => (await row(name)).findElement(By.xpath(`.//button[@title=${xpathLiteral(title)}]`));
    const cells = async (name) => Promise.all((await (await row(name)).findElements(By.css('td'))).map(async (td) => (await td.getText()).trim()));
    let pictureBytes;
    let code;

    test('a product with a 4.9 MiB picture and price 0 shows "-" for its price', async () => {
      const path = join(group.root, 'picture.png');
      pictureBytes = noisePng(path, 1308);
      assert.ok(pictureBytes > 4.8 * MiB && pictureBytes < 5 * MiB, `${pictureBytes} bytes`);
      await openDashboardCard(app, 'مدیریت اجناس');
      await row('کالای خرید');
      await app.press('افزودن جنس جدید');
      await app.type('نام جنس را وارد کنید', 'چای سبز');
      await app.type('قیمت را وارد کنید (اختیاری)', '0');
      await (await inDialog('input[type="file"]')).sendKeys(path);
      const preview = await app.visible(By.css('[role="dialog"] img'), 'the picture preview');
      await app.screenshot('product-form', preview, { top: false });
      await saved('جنس با موفقیت ایجاد شد');
      assert.equal((await cells('چای سبز'))[1], '-');
      const src = await (await (await row('چای سبز')).findElement(By.css('img'))).getAttribute('src');
      assert.equal(Buffer.from(src.slice(src.indexOf(',') + 1), 'base64').length, pictureBytes);
    });

    test('edit with an automatic bar code, drawn and saved as a PNG; the QR code too', async () => {
      await (await rowButton('چای سبز', 'ویرایش')).click();
      await app.fill(await app.field('نام جنس را وارد کنید'), 'چای اعلا');
      await app.press('تولید خودکار');
      const field = await app.field('بارکد را وارد کنید (اختیاری)');
      code = await field.getAttribute('value');
      assert.match(code, /^[1-9]\d{11}$/);
      await saved('جنس با موفقیت بروزرسانی شد');
      await app.text(`🏷️ ${code}`);
      await app.screenshot('products', await app.footer());

      await (await rowButton('چای اعلا', 'تولید بارکد')).click();
      const canvas = await app.visible(By.css('canvas'), 'the bar code');
      assert.ok(Number(await canvas.getAttribute('width')) > 200);
      await app.screenshot('bar-code-dialog', canvas, { top: false });
      const png = await group.downloadDuring(() => app.press('دانلود بارکد'));
      assert.equal(basename(png), `barcode-چای اعلا-${code}.png`);
      assert.ok(decodePng(readFileSync(png)).width > 200);
      await app.toast('بارکد با موفقیت دانلود شد');
      await app.press('لغو');

      const id = await queryValue(app, "SELECT id FROM products WHERE name = 'چای اعلا'");
      await (await rowButton('چای اعلا', 'تولید QR Code')).click();
      await app.screenshot('qr-code-dialog', await app.visible(By.css('canvas'), 'the QR code'), { top: false });
      const qr = await group.downloadDuring(() => app.press('دانلود QR Code'));
      assert.equal(basename(qr), `qrcode-چای اعلا-${id}.png`);
      assert.equal(decodePng(readFileSync(qr)).width, 300);
      await app.toast('QR Code با موفقیت دانلود شد');
      await app.press('لغو');
      await app.toastsGone();
    });

    test('a bar code of Persian digits cannot be drawn', async () => {
      await app.press('افزودن جنس جدید');
      await app.type('نام جنس را وارد کنید', 'قند');
      await app.type('بارکد را وارد کنید (اختیاری)', '۱۲۳۴۵');
      await saved('جنس با موفقیت ایجاد شد');
      await (await rowButton('قند', 'تولید بارکد')).click();
      await app.toast('خطا در تولید بارکد');
      await app.press('لغو');
      await app.toastsGone();
    });

    test('a search typed on page 2 goes back to page 1; the card view is kept', async () => {
      const older = Array.from({ length: 10 }, (_, n) => `('کالا ${String(n + 1).padStart(2, '0')}', '2020-01-01 00:00:${String(n).padStart(2, '0')}')`);
      await seed(app, [[`INSERT INTO products (name, created_at) VALUES ${older.join(', ')}`]]);
      await back();
      await openDashboardCard(app, 'مدیریت اجناس');
      await row('قند');
      await app.press('2');
      await row('کالا 01');
      await app.fill(await app.field('جستجو بر اساس نام، بارکد یا توضیحات...'), 'قند');
      await row('قند');
      await app.fill(await app.field('جستجو بر اساس نام، بارکد یا توضیحات...'), '');

      await app.press('کارت');
      await app.visible(By.css('[data-product-card="چای اعلا"]'), 'the card');
      await app.screenshot('product-cards', await app.footer());
      await back();
      await openDashboardCard(app, 'مدیریت اجناس');
      await app.visible(By.css('[data-product-card="قند"]'), 'the card after coming back');
      await app.press('لیست');
      await row('قند');
    });

    test('a product on a sale line is not deleted and the question stays', async () => {
      const id = await queryValue(app, "SELECT id FROM products WHERE name = 'قند'");
      await seed(app, [
        ["INSERT INTO customers (id, full_name, phone, address) VALUES (90, 'مشتری', '0700', 'کابل')"],
        ["INSERT INTO sales (id, customer_id, date, total_amount) VALUES (90, 90, '2025-01-01', 10)"],
        ['INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total) VALUES (90, ?, 1, 10, 1, 10)', [id]],
      ]);
      await (await rowButton('قند', 'حذف')).click();
      await confirmDelete('آیا از حذف این جنس اطمینان دارید؟');
      await app.toast('خطا در حذف جنس');
      await app.text('آیا از حذف این جنس اطمینان دارید؟');
      await app.press('لغو');
      await row('قند');
      await app.toastsGone();
      await back();
    });
  });

  describe('services', () => {
    // Read in one go inside the page: a sorted table is drawn anew under element references.
    const names = () =>
      app.run(`return [...document.querySelectorAll('tbody tr td:nth-child(2)')].map((td) => td.innerText.trim());`);
    const add = async (name, price, description = '') => {
      await app.press('افزودن خدمت');
      await app.type('نام خدمت', name);
      await app.type('۰', price);
      if (description) await app.fill(await app.visible(By.css('textarea'), 'description'), description);
      await saved('خدمت با موفقیت اضافه شد');
    };

    test('price 0 is saved; a blank description shows "—"; sorting by price both ways', async () => {
      await openDashboardCard(app, 'خدمات');
      await app.text('هیچ دادهای یافت نشد');
      await app.press('افزودن خدمت');
      await app.type('نام خدمت', '  نصب  ');
      await app.type('۰', '0');
      await app.fill(await app.visible(By.css('textarea'), 'description'), '   ');
      await app.screenshot('service-dialog', await dialog(), { top: false });
      await saved('خدمت با موفقیت اضافه شد');
      const first = await app.visible(By.xpath('//tr[td[normalize-space(.)="نصب"]]'), 'the trimmed name');
      const texts = await Promise.all((await first.findElements(By.css('td'))).map(async (td) => (await app.run('return arguments[0].textContent;', td)).trim()));
      assert.equal(texts[2], '0');
      assert.equal(texts[3], '—');
      assert.equal(await queryValue(app, "SELECT price = 0 AND description IS NULL FROM services WHERE name = 'نصب'"), 1);
      await add('ترمیم', '500', 'ترمیم دستگاه');
      await add('مشوره', '250');
      await app.until(async () => (await names()).join() === 'ترمیم,مشوره,نصب', 'the name order');
      const priceHeader = () => app.visible(By.xpath('//th[.//text()[normalize-space(.)="قیمت"]]'), 'the price header');
      await (await priceHeader()).click();
      await app.until(async () => (await names()).join() === 'نصب,مشوره,ترمیم', 'price ascending');
      await (await priceHeader()).click();
      await app.until(async () => (await names()).join() === 'ترمیم,مشوره,نصب', 'price descending');
      await app.screenshot('services', await app.visible(By.css('table'), 'the table'));
    });

    test('a service on a sale is not deleted', async () => {
      const id = await queryValue(app, "SELECT id FROM services WHERE name = 'ترمیم'");
      await seed(app, [["INSERT INTO sale_service_items (sale_id, service_id, name, price, quantity, total) VALUES (90, ?, 'ترمیم', 500, 1, 500)", [id]]]);
      const row = await app.visible(By.xpath('//tr[td[normalize-space(.)="ترمیم"]]'), 'the used service');
      await (await row.findElement(By.css('button[title="حذف"]'))).click();
      await confirmDelete('آیا از حذف این خدمت اطمینان دارید؟');
      await app.toast('خطا در حذف خدمت');
      await app.press('لغو');
      await app.visible(By.xpath('//tr[td[normalize-space(.)="ترمیم"]]'), 'the service still listed');
    });
  });
});
