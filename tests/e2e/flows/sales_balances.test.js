// Customer balances: every payment beside its sale's total, paid and remaining amounts in
// their colours, a payment recorded into an account from this page, and its deletion.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By, Select, until } from 'selenium-webdriver';
import { openDashboardCard, openSignedIn } from '../lib/flows.js';
import { invoke, seed } from '../lib/bridge.js';

const owner = { username: 'owner', email: 'owner@example.com', password: 'owner-pass-1' };
const TITLE = 'بیلانس مشتری ها';
const FORM = "//div[h2[normalize-space(.)='ثبت پرداخت جدید']]";
const CONFIRM = "//div[p[normalize-space(.)='آیا از حذف این پرداخت اطمینان دارید؟']]";
const CASH = 1;
const AFGHANI = 1;

// Sale, how it stands, its payment rows, and the figures each of its rows shows.
const standing = [
  { sale: 11, what: 'part paid', rows: 2, total: '1,000', paid: '500', remaining: '500', tone: 'red' },
  { sale: 12, what: 'paid in full', rows: 1, total: '400', paid: '400', remaining: '0', tone: 'green' },
  { sale: 13, what: 'overpaid', rows: 1, total: '300', paid: '350', remaining: '-50', tone: 'green' },
];

describe('customer balances', () => {
  let group;
  let app;

  // The colour an element's text is drawn in, read back through a canvas (the styles give it
  // in whatever colour space the stylesheet used), named by its strongest channel.
  const tone = async (element) => {
    const [r, g, b] = await app.run(
      `const canvas = document.createElement('canvas');
       canvas.width = canvas.height = 1;
       const context = canvas.getContext('2d', { willReadFrequently: true });
       context.fillStyle = getComputedStyle(arguments[0]).color;
       context.fillRect(0, 0, 1, 1);
       return Array.from(context.getImageData(0, 0, 1, 1).data.slice(0, 3));`,
      element,
    );
    if (Math.max(r, g, b) - Math.min(r, g, b) < 60) return 'grey';
    return r >= g && r >= b ? 'red' : g >= b ? 'green' : 'blue';
  };
  const rowsOf = (sale) => app.driver.findElements(By.xpath(`//tr[.//div[starts-with(normalize-space(.), 'فروش #${sale} ')]]`));
  // The three figures under a row's sale, each as its text and the colour it is drawn in.
  const figures = async (row) => {
    const read = async (label) => {
      const line = await row.findElement(By.xpath(`.//div[not(div)][starts-with(normalize-space(.), '${label}:')]`));
      return { text: (await line.getText()).trim(), tone: await tone(line) };
    };
    return { total: await read('مبلغ کل'), paid: await read('پرداخت شده'), remaining: await read('باقیمانده') };
  };
  const assertStanding = async ({ sale, what, rows, total, paid, remaining, tone: remainingTone }) => {
    let found;
    await app.until(async () => (found = await rowsOf(sale)).length === rows, `${rows} payment rows of sale ${sale} (${what})`);
    for (const row of found) {
      const shown = await figures(row);
      assert.deepEqual(
        shown,
        {
          total: { text: `مبلغ کل: ${total} افغانی`, tone: 'grey' },
          paid: { text: `پرداخت شده: ${paid} افغانی`, tone: 'grey' },
          remaining: { text: `باقیمانده: ${remaining} افغانی`, tone: remainingTone },
        },
        `sale ${sale}, ${what}`,
      );
      const amount = await row.findElement(By.xpath('./td[2]/span'));
      assert.equal(await tone(amount), 'green', `the payment amount of sale ${sale}`);
    }
  };
  const cashBalance = () => invoke(app, 'get_account_balance_by_currency', { accountId: CASH, currencyId: AFGHANI });

  before(async () => {
    ({ group, app } = await openSignedIn('sales_balances', owner));
    await seed(app, [
      ["INSERT INTO customers (id, full_name, phone, address) VALUES (1, 'کریم', '0700', 'کابل'), (2, 'نسرین', '0702', 'هرات')"],
      ["INSERT INTO accounts (id, name, account_type, currency_id) VALUES (1, 'Cash', 'Asset', 1), (2, 'Accounts Receivable', 'Asset', 1), (3, 'Sales Revenue', 'Revenue', 1)"],
      ['INSERT INTO sales (id, customer_id, date, currency_id, exchange_rate, total_amount, paid_amount) VALUES ' +
        "(11, 1, '2025-03-01', 1, 1, 1000, 500), (12, 2, '2025-02-01', 1, 1, 400, 400), (13, 1, '2025-01-15', 1, 1, 300, 350), (14, 2, '2025-01-01', 1, 1, 250, 0)"],
      ['INSERT INTO sale_payments (sale_id, currency_id, exchange_rate, amount, base_amount, date) VALUES ' +
        "(11, 1, 1, 300, 300, '2025-03-02'), (11, 1, 1, 200, 200, '2025-03-03'), (12, 1, 1, 400, 400, '2025-02-01'), (13, 1, 1, 350, 350, '2025-01-20')"],
    ]);
    await openDashboardCard(app, 'مدیریت مشتری ها');
    const heading = By.xpath(`//h1[normalize-space(.)='${TITLE}'] | //h2[normalize-space(.)='${TITLE}']`);
    await app.pressFor('بیلانس مشتریان', until.elementLocated(heading), 'the customer balances page');
  });
  after(async () => {
    await group?.close();
  });

  test('each payment row shows its sale\'s total, paid and remaining, the remaining red while above 0', async () => {
    for (const sale of standing) await assertStanding(sale);
    assert.equal((await rowsOf(14)).length, 0, 'a sale without payments has no row');
    // The sale's date reads as the payment dates do, in the Solar Hijri form.
    const [line] = await (await rowsOf(11))[0].findElements(By.xpath('./td[1]/div/div/div[1]'));
    assert.equal((await line.getText()).trim(), 'فروش #11 - کریم - 1403/12/11');
    await app.screenshot('balances', await app.footer());
  });

  test('a payment into the cash account settles a sale; deleting it brings the figures back', async () => {
    const before = await cashBalance();
    await app.pressFor('ثبت پرداخت جدید', until.elementLocated(By.xpath(FORM)), 'the payment form');
    const form = await app.visible(By.xpath(FORM), 'the payment form');
    const [saleSelect, accountSelect] = await form.findElements(By.css('select'));
    const offered = await Promise.all((await saleSelect.findElements(By.css('option'))).map((o) => o.getText()));
    assert.ok(offered.includes('فروش #14 - نسرین - 1403/10/12 - 250'), 'the unpaid sale is offered');
    await new Select(saleSelect).selectByValue('11');
    await new Select(accountSelect).selectByVisibleText('Cash');
    await app.type('مقدار را وارد کنید', '500');
    await app.screenshot('balances-new-payment', form, { top: false });
    await app.press('ذخیره');
    await app.toast('پرداخت با موفقیت ثبت شد');
    await app.gone(By.xpath(FORM), 'the payment form');

    const settled = { ...standing[0], what: 'paid in full from this page', rows: 3, paid: '1,000', remaining: '0', tone: 'green' };
    await assertStanding(settled);
    for (const sale of standing.slice(1)) await assertStanding(sale);
    assert.equal(await cashBalance(), before + 500, 'the cash account received the payment');
    await app.screenshot('balances-paid', await app.footer());

    const paidNow = await app.visible(By.xpath("//tr[.//div[starts-with(normalize-space(.), 'فروش #11 ')]][td[2][normalize-space(.)='500 افغانی']]"), 'the new payment');
    await (await paidNow.findElement(By.css("button[title='حذف']"))).click();
    const confirm = await app.visible(By.xpath(CONFIRM), 'the delete confirmation');
    await app.screenshot('balances-delete', confirm, { top: false });
    await (await confirm.findElement(By.xpath(".//button[normalize-space(.)='حذف']"))).click();
    await app.toast('پرداخت با موفقیت حذف شد');
    await app.gone(By.xpath(CONFIRM), 'the delete confirmation');
    for (const sale of standing) await assertStanding(sale);
    // Deleting a payment removes only its row: the deposit into the account stays.
    assert.equal(await cashBalance(), before + 500);
  });

  test('a new page size loads afresh, showing a payment written meanwhile', async () => {
    await seed(app, [["INSERT INTO sale_payments (sale_id, currency_id, exchange_rate, amount, base_amount, date) VALUES (14, 1, 1, 100, 100, '2025-01-02')"]]);
    assert.equal((await rowsOf(14)).length, 0, 'the page has not loaded since');
    const size = await app.visible(By.xpath("//select[option[normalize-space(.)='5']][option[normalize-space(.)='10']]"), 'the page size');
    await new Select(size).selectByValue('20');
    await app.until(async () => (await rowsOf(14)).length === 1, 'the payment of sale 14 after the reload');
  });
});
