// The printed sale invoice: a short sale fits one A4 sheet and stays small; a long one
// breaks between its rows, repeats the table's header on every sheet and keeps the totals
// card whole. The app runs with no fonts but DejaVu's, as on a fresh machine, and still draws
// every character of the invoice. A company name and address saved while signed in are the
// seller's at once.
import assert from 'node:assert/strict';
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { xpathLiteral } from '../lib/window.js';
import { invoke, noisePng, queryRows } from '../lib/bridge.js';
import { loginAs, logout, openDashboardCard, openSignedIn } from '../lib/flows.js';
import { pdfFonts, pdfImages, pdfInfo, pdfText } from '../lib/saved.js';

const owner = { username: 'owner', email: 'owner@example.com', password: 'owner-pass-1' };
const LONG_LINES = 40;
const MAX_BYTES = 1024 * 1024;
// A name long enough to wrap onto two lines in its cell, marked at both ends, so that a row
// cut across two sheets shows as a start without its end.
// Printed Dari text comes out of the PDF in its joined letter forms, between direction marks.
const readable = (text) => text.normalize('NFKC').replace(/[\u200e\u200f\u202a-\u202e]/g, '');
const productName = (n) => `P${n}start loose green tea leaves P${n}end`;
// poppler reads the gap before some final letters of the bold face as a space ("مبل غ کل"),
// so the bold table heading is looked for with the spaces left out.
const squeezed = (text) => text.replace(/\s+/g, '');

// The fonts of a fresh Debian: DejaVu only (fonts-dejavu-core), with the system's usual rules.
const freshFonts = (group) => {
  const conf = join(group.root, 'fonts.conf');
  writeFileSync(
    conf,
    `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>${join(group.root, 'font-cache')}</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
`,
  );
  return { env: { FONTCONFIG_FILE: conf } };
};

// The characters drawn inside arguments[0] that no font of their element's font list has: such a
// character draws exactly as one that no font has at all (U+10FFFD, of a private use plane).
const MISSING_GLYPHS = `const [root, done] = [arguments[0], arguments[arguments.length - 1]];
  (async () => {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 64;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    const picture = (char, font) => {
      context.clearRect(0, 0, 64, 64);
      context.font = font;
      context.textBaseline = 'middle';
      context.fillText(char, 8, 32);
      return context.measureText(char).width + ':' + context.getImageData(0, 0, 64, 64).data.join();
    };
    const drawn = new Map();
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const style = getComputedStyle(node.parentElement);
      const font = style.fontStyle + ' ' + style.fontWeight + ' 32px ' + style.fontFamily;
      for (const char of node.data) if (!/[\\s\\p{Cf}\\p{M}]/u.test(char)) drawn.set(font, (drawn.get(font) ?? '') + char);
    }
    const missing = [];
    for (const [font, text] of drawn) {
      await document.fonts.load(font, text);
      const none = picture('\\u{10FFFD}', font);
      for (const char of new Set(text)) if (picture(char, font) === none) missing.push(char + ' U+' + char.codePointAt(0).toString(16));
    }
    return { drawn: [...drawn.values()].join(''), missing };
  })().then(done, (error) => done({ error: String(error) }));`;

describe('invoices', () => {
  let group;
  let app;

  before(async () => {
    ({ group, app } = await openSignedIn('invoices', owner, freshFonts));
    const [currency] = await queryRows(app, 'SELECT id FROM currencies ORDER BY id LIMIT 1');
    const [unit] = await queryRows(app, 'SELECT id FROM units ORDER BY id LIMIT 1');
    const products = Array.from({ length: LONG_LINES }, (_, i) => i + 1);
    const seed = [
      ["INSERT INTO customers (id, full_name, phone, address) VALUES (1, 'Karim Ahmadi', '0700123456', 'Kabul')", []],
      [`INSERT INTO products (id, name) VALUES ${products.map(() => '(?, ?)').join(', ')}`, products.flatMap((n) => [n, productName(n)])],
      [
        "INSERT INTO sales (id, customer_id, date, currency_id, total_amount, base_amount, paid_amount, notes) VALUES (1, 1, '2026-03-15', ?, 190, 190, 100, 'Delivered to the shop'), (2, 1, '2026-03-16', ?, ?, ?, 0, NULL)",
        [currency.id, currency.id, LONG_LINES * 10, LONG_LINES * 10],
      ],
      [
        `INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total) VALUES (1, 1, ?, 50, 2, 100), (1, 2, ?, 22.5, 4, 90), ${products.map(() => '(2, ?, ?, 10, 1, 10)').join(', ')}`,
        [unit.id, unit.id, ...products.flatMap((n) => [n, unit.id])],
      ],
    ];
    // A photograph-sized logo (3 MB of noise, which does not compress), taken at the next sign-in.
    const logo = join(group.root, 'logo.png');
    noisePng(logo, 1000);
    // The phone stands on the invoice with its symbol, which no DejaVu face has.
    seed.push(['UPDATE company_settings SET logo = ?, phone = ?', [`data:image/png;base64,${readFileSync(logo).toString('base64')}`, '0700111222']]);
    for (const [sql, params] of seed) await invoke(app, 'db_execute', { sql, params });
    await logout(app);
    await loginAs(app, owner.username, owner.password);
    await openDashboardCard(app, 'مدیریت فروشات');
  });
  after(async () => {
    await group?.close();
  });

  // The sale's invoice, opened from its detail on the sales page, looked at, printed; back to
  // the list.
  async function printInvoice(id, look = async () => {}) {
    const row = await app.visible(By.xpath(`//tr[td[normalize-space(.)='#${id}']]`), `the row of sale ${id}`);
    await (await row.findElement(By.css("button[title='مشاهده']"))).click();
    await app.text('جزئیات فروش');
    await app.press('چاپ فاکتور');
    await app.text('فاکتور فروش رسمی');
    // The sales page and its detail leave before the invoice is pressed.
    await app.textGone('جزئیات فروش');
    await app.visible(By.css('img[alt="QR"]'), 'the QR code');
    await look();
    await app.toastsGone();
    // Every character on the screen has a face that draws it.
    const glyphs = await app.driver.executeAsyncScript(MISSING_GLYPHS, await app.driver.findElement(By.css('.invoice-page')));
    assert.ok(glyphs.drawn?.includes('📞'), JSON.stringify(glyphs));
    assert.deepEqual(glyphs.missing, [], `no face for: ${glyphs.missing?.join(', ')}`);
    const pdf = await group.printDuring(() => app.press('چاپ فاکتور'));
    await app.press('بستن');
    await app.textGone('فاکتور فروش رسمی');
    const detailClose = await app.driver.findElements(By.css("div[role='dialog'] button[title='بستن']"));
    for (const button of detailClose) await button.click();
    return pdf;
  }

  test('a two-line sale with a large logo prints on one A4 sheet of at most 1 MB, closing block included', async () => {
    const pdf = await printInvoice(1);
    const info = pdfInfo(pdf);
    assert.equal(info.pages, 1, 'one sheet');
    assert.match(info.pageSize, /\(A4\)/);
    const bytes = statSync(pdf).size;
    assert.ok(bytes <= MAX_BYTES, `${bytes} bytes`);
    // The logo is embedded as large as it prints (48 px, three times over), not at its 1000 px.
    const logo = pdfImages(pdf).find((image) => image.width !== 200);
    assert.ok(logo && logo.width <= 144 && logo.height <= 144, JSON.stringify(pdfImages(pdf)));
    const text = readable(pdfText(pdf));
    for (const shown of ['P1start', 'P1end', 'P2end', '22.5', '190', 'Delivered to the shop', 'Karim Ahmadi', 'مبلغ قابل پرداخت', 'اسکن کنید']) {
      assert.ok(text.includes(shown), `"${shown}" printed:\n${text}`);
    }
    // Every weight printed has a face of its own: no emboldened regular face (an outline font
    // of a few hundred kilobytes per size and colour) and no system font standing in; the phone's
    // symbol comes from the app's own symbols face.
    const fonts = pdfFonts(pdf);
    const listed = JSON.stringify(fonts);
    assert.deepEqual(fonts.filter((font) => font.type === 'Type 3' || !font.embedded || !font.subset), [], listed);
    assert.deepEqual([...new Set(fonts.map((font) => font.name))].sort(), ['IRANSansWeb', 'IRANSansWeb-Bold', 'KorvelSymbols-Pictures'], listed);
    assert.ok(text.includes('0700111222'), `the company phone printed:\n${text}`);
  });

  test('a 40-line sale breaks between rows, repeats the header on each sheet and keeps the totals whole', async () => {
    const pdf = await printInvoice(2);
    const sheets = pdfText(pdf).split('\f').filter((sheet) => sheet.trim() !== '').map(readable);
    assert.equal(pdfInfo(pdf).pages, sheets.length, 'no empty sheet');
    const printedRows = [];
    const sheetsWithRows = sheets.filter((sheet, i) => {
      const rows = [];
      for (let n = 1; n <= LONG_LINES; n += 1) {
        const start = sheet.includes(`P${n}start`);
        assert.equal(start, sheet.includes(`P${n}end`), `row ${n} whole on sheet ${i + 1}:\n${sheet}`);
        if (start) rows.push(n);
      }
      if (rows.length > 0) assert.ok(squeezed(sheet).includes('مبلغکل'), `sheet ${i + 1} has the table header:\n${sheet}`);
      printedRows.push(...rows);
      return rows.length > 0;
    });
    assert.ok(sheetsWithRows.length >= 2, `the rows fill ${sheetsWithRows.length} sheets`);
    assert.deepEqual(printedRows, Array.from({ length: LONG_LINES }, (_, i) => i + 1), 'every row once, in order');
    const totals = sheets.filter((sheet) => sheet.includes('جمع کل') && sheet.includes('مانده حساب'));
    assert.equal(totals.length, 1, 'the totals card on one sheet');
    assert.ok(totals[0].includes('مبلغ قابل پرداخت'), totals[0]);
  });

  test('a company name and address saved after sign-in are the seller on the dashboard, the invoice and its print at once', async () => {
    const company = { name: 'Pamir Traders', address: 'Shahr-e Naw, Kabul' };
    await app.press('بازگشت به داشبورد');
    await openDashboardCard(app, 'تنظیمات شرکت');
    const name = await app.field('نام شرکت را وارد کنید');
    await app.until(async () => (await name.getAttribute('value')) !== '', 'the company record to load');
    await app.fill(name, company.name);
    await app.fill(await app.visible(By.css('textarea[placeholder="آدرس را وارد کنید"]'), 'the address field'), company.address);
    await app.press('ذخیره تغییرات');
    await app.toast('تنظیمات شرکت با موفقیت بروزرسانی شد');
    await app.press('بازگشت به داشبورد');
    await app.visible(By.xpath(`//header//p[normalize-space(.)=${xpathLiteral(company.name)}]`), 'the saved name in the dashboard header');

    await openDashboardCard(app, 'مدیریت فروشات');
    const pdf = await printInvoice(1, async () => {
      await app.visible(By.xpath(`//h2[normalize-space(.)=${xpathLiteral(company.name)}]`), 'the saved name heading the invoice');
      const seller = await app.visible(By.xpath("//section[h3[normalize-space(.)='فروشنده (شرکت شما)']]"), 'the seller card');
      const lines = await seller.findElements(By.xpath('./p'));
      assert.deepEqual(await Promise.all(lines.map((line) => line.getText())), [company.name, company.address]);
    });
    const text = readable(pdfText(pdf));
    for (const shown of [company.name, company.address]) assert.ok(text.includes(shown), `"${shown}" printed:\n${text}`);
  });
});
