// The screens as a new shop owner meets them in a window 1024 px wide: every list keeps its
// row actions in reach and its cells whole beside long names and nine-digit amounts, a name of
// one long word keeps to its card, a number field keeps what is typed, signed figures and
// "@name" read left to right inside the right-to-left page, and the dark theme reaches a
// dialog's text.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By, Key, Select, until } from 'selenium-webdriver';
import { dashboard, openDashboardCard, openSignedIn } from '../lib/flows.js';
import { seed } from '../lib/bridge.js';

const owner = { username: 'shopowner', email: 'owner@example.com', password: 'owner-pass-1' };
const longName = 'شرکت تجارتی و خدماتی برادران احمدزی و شرکا';
const longProduct = 'روغن زیتون خالص فرابکر وارداتی اسپانیا در بسته بندی شیشه ای یک لیتری';
// A name of one word of 40 letters, and an expense type of 80 letters.
const oneWord = 'شرکتتجارتیوخدماتیبرادراناحمدزیوشرکایکابل';
const longType = 'مصارف ترانسپورت و کرایه موترهای باربری برای انتقال اجناس از گمرکات به گدام مرکزی';
const FORM = "//div[@role='dialog'][.//h2[normalize-space(.)='ثبت فروش جدید']]";
const DETAIL = "//div[@role='dialog'][.//h2[normalize-space(.)='جزئیات فروش']]";

// Every list with the card that opens it and a text its page shows once loaded.
const lists = [
  { card: 'مدیریت خریداری', row: 'BATCH-000001' },
  { card: 'مدیریت مشتری ها', row: 'حمید کریمی' },
  { card: 'تمویل کننده ها', row: 'کریم احمدی' },
  { card: 'مدیریت اجناس', row: 'چای سبز' },
  { card: 'مدیریت فروشات', row: '#1' },
  { card: 'مدیریت مصارف', row: 'BILL-0001' },
];

// Each row's buttons that are not inside the window or not on top where they are drawn, as
// "row n: title". The page is scrolled up and down only, as far as a button needs.
const OUT_OF_REACH = `const out = [];
  const rows = [...document.querySelectorAll('tbody tr')].filter((row) => row.querySelector('button'));
  rows.forEach((row, n) => row.querySelectorAll('button').forEach((button) => {
    let r = button.getBoundingClientRect();
    window.scrollBy(0, r.top + r.height / 2 - innerHeight / 2);
    r = button.getBoundingClientRect();
    const x = r.left + r.width / 2;
    const y = r.top + r.height / 2;
    const scroller = button.closest('.overflow-x-auto')?.getBoundingClientRect() ?? { left: 0, right: innerWidth };
    const inside = r.left >= Math.max(0, scroller.left) && r.right <= Math.min(innerWidth, scroller.right);
    const hit = document.elementFromPoint(x, y);
    if (!inside || !hit || !button.contains(hit)) out.push('row ' + n + ': ' + (button.title || button.textContent.trim()));
  }));
  return { rows: rows.length, out };`;

// Each header and cell of the list's table that is not whole where it stands before any sideways
// scroll, as "header|cell text: fault": outside the table's box, under the pinned actions, or with
// its text running past its cell or cut off inside it.
const NOT_WHOLE = `const scroller = document.querySelector('.table-scroll');
  const box = scroller.getBoundingClientRect();
  const pinned = [...scroller.querySelectorAll('.table-actions')].map((cell) => cell.getBoundingClientRect());
  const faults = [];
  for (const cell of scroller.querySelectorAll('th, td')) {
    if (cell.classList.contains('table-actions') || cell.colSpan > 1 || getComputedStyle(cell).display === 'none') continue;
    const r = cell.getBoundingClientRect();
    const name = (cell.tagName === 'TH' ? 'header ' : 'cell ') + cell.textContent.trim();
    if (r.left < box.left - 0.5 || r.right > box.right + 0.5) faults.push(name + ': outside the box');
    if (pinned.some((p) => r.left < p.right - 0.5 && r.right > p.left + 0.5)) faults.push(name + ': under the actions');
    const range = document.createRange();
    range.selectNodeContents(cell);
    const text = range.getBoundingClientRect();
    if (text.width > 0 && (text.left < r.left - 0.5 || text.right > r.right + 0.5)) faults.push(name + ': text past its cell');
    // A cut text is whole in its title (a long name cut with "…"); any other cut is a fault.
    for (const element of [cell, ...cell.querySelectorAll('*')]) {
      const style = getComputedStyle(element);
      const cut = (style.overflowX !== 'visible' && element.scrollWidth > element.clientWidth + 1) ||
        (style.overflowY !== 'visible' && element.scrollHeight > element.clientHeight + 1);
      if (cut && element.title !== element.textContent.trim()) faults.push(name + ': text cut');
    }
  }
  return { cells: scroller.querySelectorAll('td').length, faults, width: scroller.scrollWidth, box: scroller.clientWidth };`;

// The cards of a dialog (its label in a small text first) whose text runs past their own edges, as
// "label: text".
const CARDS_OVERRUN = `const [dialog, labels] = arguments;
  const out = [];
  for (const label of labels) {
    const card = [...dialog.querySelectorAll('.rounded-2xl')].find((box) => box.firstElementChild?.textContent.trim() === label);
    if (!card) { out.push(label + ': no card'); continue; }
    const box = card.getBoundingClientRect();
    const range = document.createRange();
    range.selectNodeContents(card);
    for (const r of range.getClientRects()) {
      if (r.left < box.left - 0.5 || r.right > box.right + 0.5) { out.push(label + ': ' + card.textContent.trim()); break; }
    }
  }
  return out;`;

// The characters of an element's text as drawn, left to right, keeping only `kept`.
const DRAWN = `const [element, kept] = arguments;
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  const drawn = [];
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    for (let i = 0; i < node.data.length; i += 1) {
      if (!kept.includes(node.data[i])) continue;
      const range = document.createRange();
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      drawn.push([range.getBoundingClientRect().left, node.data[i]]);
    }
  }
  return drawn.sort((a, b) => a[0] - b[0]).map(([, c]) => c).join('');`;

// The contrast ratio of an element's text colour against the background it is drawn on
// (the nearest ancestor with a colour of its own), each colour read back as a canvas paints it.
const CONTRAST = `const [element] = arguments;
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 1;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const rgb = (colour) => {
    context.clearRect(0, 0, 1, 1);
    context.fillStyle = colour;
    context.fillRect(0, 0, 1, 1);
    return [...context.getImageData(0, 0, 1, 1).data];
  };
  let back = element;
  while (back && rgb(getComputedStyle(back).backgroundColor)[3] < 250) back = back.parentElement;
  const luminance = ([r, g, b]) => {
    const linear = (c) => ((c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const [a, b] = [luminance(rgb(getComputedStyle(element).color)), luminance(rgb(getComputedStyle(back).backgroundColor))];
  return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);`;

describe('screens', () => {
  let group;
  let app;

  const backToDashboard = async () => {
    await app.press('بازگشت به داشبورد');
    await app.text(dashboard.sections);
  };
  const drawn = async (element, kept) => app.run(DRAWN, element, kept);
  const openDetail = async () => {
    await openDashboardCard(app, 'مدیریت فروشات');
    const row = await app.visible(By.xpath("//tr[td[normalize-space(.)='#1']]"), 'the sale row');
    await (await row.findElement(By.css("button[title='مشاهده']"))).click();
    return app.visible(By.xpath(DETAIL), 'the sale details');
  };

  before(async () => {
    ({ group, app } = await openSignedIn('screens', owner));
    await app.driver.manage().window().setRect({ width: 1024, height: 700 });
    await seed(app, [
      ["INSERT INTO customers (id, full_name, phone, address, email) VALUES (1, 'حمید کریمی', '0700123456', 'کابل، کارته سه، سرک دوم', 'hamid@example.com')"],
      ["INSERT INTO suppliers (id, full_name, phone, address, email) VALUES (1, 'کریم احمدی', '0799123456', 'هرات، جاده ولایت', 'karim@example.com')"],
      ["INSERT INTO products (id, name, unit, bar_code) VALUES (1, 'چای سبز', 'جعبه', '8901234567890')"],
      ["INSERT INTO purchases (id, supplier_id, date, batch_number, currency_id, total_amount, notes) VALUES (1, 1, '2026-01-10', 'BATCH-000001', 1, 8470, 'خرید اول سال برای دکان')"],
      ['INSERT INTO purchase_items (id, purchase_id, product_id, unit_id, per_price, amount, total, per_unit, wholesale_price, retail_price) VALUES (1, 1, 1, 1, 84.7, 100, 8470, 1, 120, 130)'],
      // A line with every price and a long name, for the purchase's details.
      ["INSERT INTO products (id, name, unit) VALUES (2, 'زعفران اعلای هرات درجه یک', 'گرام')"],
      ["INSERT INTO purchase_items (id, purchase_id, product_id, unit_id, per_price, amount, total, per_unit, cost_price, wholesale_price, retail_price, expiry_date) VALUES (2, 1, 2, 1, 1250.5, 12, 15006, 1, 1300.25, 1400, 1500, '2027-03-21')"],
      // 1,000 of goods less 130 of discount plus 50 of freight; 1,120 paid, so 200 paid over.
      ["INSERT INTO sales (id, customer_id, date, currency_id, exchange_rate, total_amount, paid_amount, order_discount_type, order_discount_value, order_discount_amount) VALUES (1, 1, '2026-01-12', 1, 1, 920, 1120, 'fixed', 130, 130)"],
      ['INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id) VALUES (1, 1, 1, 125, 8, 1000, 1)'],
      ["INSERT INTO sale_additional_costs (sale_id, name, amount) VALUES (1, 'کرایه', 50)"],
      ["INSERT INTO sale_payments (sale_id, currency_id, exchange_rate, amount, base_amount, date) VALUES (1, 1, 1, 1120, 1120, '2026-01-12')"],
      // A long-named customer and supplier, a long-named product and seven-digit amounts: a
      // purchase of 1,050,000 unpaid and a sale of 1,050,000 with 50,000 paid.
      [`INSERT INTO customers (id, full_name, phone, address) VALUES (2, '${longName}', '0700765432', 'کابل')`],
      [`INSERT INTO suppliers (id, full_name, phone, address) VALUES (2, '${longName}', '0799765432', 'هرات')`],
      [`INSERT INTO products (id, name, unit) VALUES (3, '${longProduct}', 'بوتل')`],
      ["INSERT INTO purchases (id, supplier_id, date, batch_number, currency_id, total_amount) VALUES (2, 2, '2026-01-14', 'BATCH-000002', 1, 1050000)"],
      ['INSERT INTO purchase_items (id, purchase_id, product_id, unit_id, per_price, amount, total, per_unit, cost_price, wholesale_price, retail_price) VALUES (3, 2, 3, 1, 1050, 1000, 1050000, 1, 1050, 1150, 1250)'],
      ["INSERT INTO sales (id, customer_id, date, currency_id, exchange_rate, total_amount, base_amount, paid_amount) VALUES (2, 2, '2026-01-15', 1, 1, 1050000, 1050000, 50000)"],
      ['INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id) VALUES (2, 3, 1, 1250, 840, 1050000, 3)'],
      ["INSERT INTO sale_payments (sale_id, currency_id, exchange_rate, amount, base_amount, date) VALUES (2, 1, 1, 50000, 50000, '2026-01-15')"],
      // A customer and a supplier named in one long word with nine-digit figures: 223,456,789 of
      // which 123,456,789 is paid, 100,000,000 left; and an expense of 123,456,789 of a long type.
      [`INSERT INTO customers (id, full_name, phone, address) VALUES (3, '${oneWord}', '0700111222', 'کابل')`],
      [`INSERT INTO suppliers (id, full_name, phone, address) VALUES (3, '${oneWord}', '0799111222', 'هرات')`],
      ["INSERT INTO purchases (id, supplier_id, date, batch_number, currency_id, total_amount) VALUES (3, 3, '2026-01-16', 'BATCH-000003', 1, 223456789)"],
      ["INSERT INTO purchase_payments (purchase_id, amount, currency, rate, total, date) VALUES (3, 123456789, 'افغانی', 1, 123456789, '2026-01-16')"],
      ["INSERT INTO sales (id, customer_id, date, currency_id, exchange_rate, total_amount, base_amount, paid_amount) VALUES (3, 3, '2026-01-16', 1, 1, 223456789, 223456789, 123456789)"],
      ["INSERT INTO sale_payments (sale_id, currency_id, exchange_rate, amount, base_amount, date) VALUES (3, 1, 1, 123456789, 123456789, '2026-01-16')"],
      [`INSERT INTO expense_types (id, name) VALUES (1, '${longType}')`],
      ["INSERT INTO expenses (expense_type_id, amount, currency, rate, total, date, bill_no, description) VALUES (1, 123456789, 'افغانی', 1, 123456789, '2026-01-16', 'BILL-0001', 'کرایه')"],
    ]);
  });
  after(async () => {
    await group?.close();
  });

  // The narrowest window the app is made for, and a common laptop's, where the parties' e-mail
  // column comes in.
  const windows = [
    { width: 1024, height: 700 },
    { width: 1366, height: 768 },
  ];
  test('at 1024 and 1366 px every list opens at its top, keeps each row action inside the window and each header and cell whole', async () => {
    for (const size of windows) {
      await app.driver.manage().window().setRect(size);
      for (const [n, { card, row }] of lists.entries()) {
        const where = `${card} at ${size.width} px`;
        // The dashboard is scrolled to the card; the list opens at its top all the same.
        await openDashboardCard(app, card);
        await app.until(until.elementLocated(By.xpath("//button[normalize-space(.)='بازگشت به داشبورد']")), `the page of "${card}"`);
        assert.equal(await app.run('return Math.round(document.scrollingElement.scrollTop);'), 0, `${where}: opened scrolled`);
        // Once the row has come in: a row still moving in holds its cells where it draws them.
        await app.settled(await app.visible(By.xpath(`//tbody/tr[contains(normalize-space(.), '${row}')]`), `the row of ${row}`));
        const { rows, out } = await app.run(OUT_OF_REACH);
        await app.screenshot(`list-${n + 1}-${size.width}`, null, { top: false });
        assert.ok(rows > 0, `${where}: no row with actions`);
        assert.deepEqual(out, [], `${where}: actions out of reach`);
        // Before any sideways scroll, with long names, a long expense type and nine-digit totals:
        // every cell stands clear of the actions, and no list scrolls for a few pixels.
        const whole = await app.run(NOT_WHOLE);
        assert.ok(whole.cells > 0, `${where}: no cells`);
        assert.deepEqual(whole.faults, [], `${where}: cut or covered`);
        assert.ok(whole.width <= whole.box, `${where}: ${whole.width} px wide in its ${whole.box} px box`);
        await backToDashboard();
      }
    }
    await app.driver.manage().window().setRect(windows[0]);
  });

  // A short product name stays on one line beside the prices; a long one may wrap, and the table
  // still fits the dialog.
  const details = [
    { batch: 'BATCH-000001', wraps: [] },
    { batch: 'BATCH-000002', wraps: [longProduct] },
  ];
  test('at 1024 px the purchase details keep each item header and value on one line, inside the dialog', async () => {
    for (const { batch, wraps } of details) {
      await openDashboardCard(app, 'مدیریت خریداری');
      const row = await app.visible(By.xpath(`//tr[td[contains(., '${batch}')]]`), 'the purchase row');
      await (await row.findElement(By.css("button[title='مشاهده']"))).click();
      const items = await app.visible(By.xpath("//table[.//th[normalize-space(.)='قیمت تمام شد']]"), 'the items table');
      await app.settled(items);
      // A cell's lines by the tops of its text (a block inside it has a top of its own).
      const { broken, overflow } = await app.run(
        `const [table] = arguments;
         const lines = (cell) => {
           const tops = new Set();
           const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
           for (let node = walker.nextNode(); node; node = walker.nextNode()) {
             const range = document.createRange();
             range.selectNodeContents(node);
             for (const r of range.getClientRects()) tops.add(Math.round(r.top));
           }
           return tops.size;
         };
         return { broken: [...table.querySelectorAll('th, td')].filter((cell) => lines(cell) > 1).map((cell) => cell.textContent),
                  overflow: table.parentElement.scrollWidth - table.parentElement.clientWidth };`,
        items,
      );
      await app.screenshot(`purchase-details-${batch}`, null, { top: false });
      assert.equal(overflow, 0, `${batch}: wider than the dialog`);
      assert.deepEqual(broken.filter((text) => !wraps.includes(text)), [], `${batch}: on two lines`);
      await app.press('بستن');
      await backToDashboard();
    }
  });

  // The party's card beside the date card: a name of one long word breaks inside it.
  const partyCards = [
    { card: 'مدیریت فروشات', row: '#3', title: 'جزئیات فروش', party: 'مشتری' },
    { card: 'مدیریت خریداری', row: 'BATCH-000003', title: 'جزئیات خریداری', party: 'تمویل کننده' },
  ];
  test('at 1024 px a one-word name of 40 letters keeps to its card in the sale and purchase details', async () => {
    for (const { card, row, title, party } of partyCards) {
      await openDashboardCard(app, card);
      const line = await app.visible(By.xpath(`//tr[td[normalize-space(.)='${row}']]`), `the row of ${row}`);
      await (await line.findElement(By.css("button[title='مشاهده']"))).click();
      const heading = await app.visible(By.xpath(`//h2[normalize-space(.)='${title}']`), title);
      const dialog = await heading.findElement(By.xpath("ancestor::div[contains(@class, 'rounded-3xl')][1]"));
      await app.settled(dialog);
      await app.visible(By.xpath(`//p[normalize-space(.)='${party}']/following-sibling::*[normalize-space(.)='${oneWord}']`), `${oneWord} as ${party}`);
      await app.screenshot(`party-card-${row}`, null, { top: false });
      assert.deepEqual(await app.run(CARDS_OVERRUN, dialog, [party, 'تاریخ']), [], `${title}: a card overrun`);
      assert.equal(await app.run('return arguments[0].scrollWidth - arguments[0].clientWidth;', dialog), 0, `${title}: wider than the window`);
      await app.press('بستن');
      await backToDashboard();
    }
  });

  test('an emptied sale-line quantity and discount keep exactly what is typed', async () => {
    await openDashboardCard(app, 'مدیریت فروشات');
    await app.pressFor('ثبت فروش جدید', until.elementLocated(By.xpath(FORM)), 'the sale form');
    const form = await app.visible(By.xpath(FORM), 'the sale form');
    await new Select(await form.findElement(By.css('select[name=customer]'))).selectByVisibleText('حمید کریمی');
    await app.press('افزودن آیتم');
    await app.press('انتخاب محصول');
    await (await app.visible(By.xpath("//button[starts-with(normalize-space(.), 'چای سبز')]"), 'the product option')).click();
    await app.until(async () => (await (await form.findElement(By.css('input[name=perPrice]'))).getAttribute('value')) === '130', 'the retail price');

    const quantity = await form.findElement(By.css('input[name=amount]'));
    await app.scrollTo(quantity);
    await quantity.click();
    await quantity.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    assert.equal(await quantity.getAttribute('value'), '', 'an emptied quantity stays empty');
    await quantity.sendKeys('2');
    assert.equal(await quantity.getAttribute('value'), '2');
    await quantity.sendKeys('.5');
    assert.equal(await quantity.getAttribute('value'), '2.5');

    const kind = (await form.findElements(By.xpath(".//select[option[@value='percent']]")))[0];
    await new Select(kind).selectByVisibleText('درصد');
    const discount = await kind.findElement(By.xpath('ancestor::label/following-sibling::label[1]//input'));
    await discount.click();
    await discount.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    assert.equal(await discount.getAttribute('value'), '');
    await discount.sendKeys('10');
    assert.equal(await discount.getAttribute('value'), '10');
    // 2.5 × 130 less 10 %.
    assert.equal((await (await form.findElement(By.css('[data-line-total]'))).getText()).trim(), '292.5');

    // Empty means 0 once the field is left.
    await discount.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    await quantity.click();
    assert.equal(await discount.getAttribute('value'), '0');
    assert.equal((await (await form.findElement(By.css('[data-line-total]'))).getText()).trim(), '325');
    await app.press('لغو');
    await backToDashboard();
  });

  test('a negative figure has its sign on the left, "@name" its at sign', async () => {
    const detail = await openDetail();
    const discount = await detail.findElement(By.xpath(".//tr[td[normalize-space(.)='مبلغ تخفیف:']]/td[2]"));
    assert.equal(await drawn(discount, '-+0123456789,'), '-130');
    const freight = await detail.findElement(By.xpath(".//tr[td[normalize-space(.)='کرایه:']]/td[2]"));
    assert.equal(await drawn(freight, '-+0123456789,'), '+50');
    const remaining = await detail.findElement(By.xpath(".//div[p[normalize-space(.)='باقی مانده']]/p[2]"));
    assert.equal(await drawn(remaining, '-+0123456789,'), '-200');
    await app.press('بستن');
    await backToDashboard();

    await openDashboardCard(app, 'مدیریت مشتری ها');
    const cell = await app.visible(By.xpath("//tr[.//*[normalize-space(.)='حمید کریمی']]/td[contains(., '-200')]"), 'the remaining total');
    assert.equal(await drawn(cell, '-0123456789,'), '-200');
    await backToDashboard();

    await openDashboardCard(app, 'مدیریت کاربران');
    const handle = await app.visible(By.xpath("//p[normalize-space(.)='@shopowner']"), 'the user handle');
    assert.equal(await drawn(handle, '@shopowner'), '@shopowner');
    await backToDashboard();
  });

  test('in the dark theme the sale details read light on their dark panel', async () => {
    await app.press(dashboard.toDark);
    assert.match(await app.rootClasses(), /\bdark\b/);
    const detail = await openDetail();
    const texts = [
      ".//td[normalize-space(.)='چای سبز']",
      ".//td[normalize-space(.)='جمع جزء:']",
      ".//h3[normalize-space(.)='تاریخچه پرداختها']",
      ".//*[@data-payment]//span[contains(@class, 'font-bold')]",
      ".//h3[normalize-space(.)='افزودن پرداخت']",
    ];
    for (const path of texts) {
      const element = await detail.findElement(By.xpath(path));
      const ratio = await app.run(CONTRAST, element);
      assert.ok(ratio >= 4.5, `${path}: contrast ${ratio.toFixed(2)} against the panel`);
    }
    await app.screenshot('sale-details-dark', detail, { top: false });
    await app.press('بستن');
    await backToDashboard();
    await app.press(dashboard.toLight);
  });
});
