// The accounts page with its journal and chart-of-accounts screens: accounts, a deposit that
// moves each side once, withdrawals refused and in full, manual journal entries (unbalanced,
// edited, copied), and the category tree with its refusals.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By, Key, until } from 'selenium-webdriver';
import { openDashboardCard, openSignedIn } from '../lib/flows.js';
import { pdfText } from '../lib/saved.js';
import { xpathLiteral } from '../lib/window.js';

const t = {
  company: 'تنظیمات شرکت',
  link: 'مدیریت حسابها',
  newAccount: 'ثبت حساب جدید',
  accountName: 'نام حساب را وارد کنید',
  amount: 'مقدار را وارد کنید',
  save: 'ذخیره',
  cancel: 'لغو',
  journal: 'دفتر روزنامه',
  coa: 'مدیریت دستهبندی حسابها (COA)',
  back: 'بازگشت به داشبورد',
  newEntry: 'ایجاد سند جدید',
  addLine: 'افزودن خط',
  newCategory: 'افزودن دسته جدید',
};

const owner = { username: 'bookkeeper', email: 'books@example.com', password: 'books-pass-1' };

describe('accounts, journal and chart of accounts', () => {
  let group;
  let app;

  const literal = xpathLiteral;
  const within = async (scope, css) => scope.findElement(By.css(css));
  // Chooses `option` in the select whose first entry is `first`, inside `scope` (the page by default).
  const choose = async (first, option, scope = null) => {
    const select = await app.selectOffering(first, scope);
    await app.choose(select, option);
    await app.until(async () => (await (await select.findElement(By.xpath('./option[1]'))).isSelected()) === false, `"${option}" chosen`);
  };
  const saved = async (toast) => {
    await app.press(t.save);
    await app.toast(toast);
    await app.toastsGone();
  };
  // The submit button of the open dialog ("واریز" and "برداشت" also name the cards' buttons behind it).
  const submit = async (label) => {
    const button = await app.visible(By.xpath(`//form//button[@type="submit" and normalize-space(.)=${literal(label)}]`), `the dialog's "${label}"`);
    await button.click();
  };
  const refused = async (label, toast) => {
    await submit(label);
    await app.toast(toast);
    await app.toastsGone();
  };
  const confirmDelete = async (question) => {
    await app.text(question);
    await (
      await app.visible(
        By.xpath(`//*[text()[contains(., ${literal(question)})]]/ancestor::div[.//button][1]//button[normalize-space(.)="حذف"]`),
        'confirm delete button',
      )
    ).click();
  };
  const account = (name) => app.visible(By.css(`[data-account=${JSON.stringify(name)}]`), `account card ${name}`);
  const accountButton = async (name, label) =>
    (await account(name)).findElement(By.xpath(`.//button[normalize-space(.)=${literal(label)} or @title=${literal(label)}]`));
  const balanceOf = async (name) => (await (await account(name)).findElement(By.css('[data-balance-of]'))).getText();
  // The per-currency rows of the history panel, currency to shown figure.
  const currencyRows = () =>
    app.run(`return Object.fromEntries([...document.querySelectorAll('[data-balance]')].map((row) =>
      [row.dataset.balance, row.lastElementChild.textContent.trim()]))`);
  const transactionTotals = () =>
    app.run(`return [...document.querySelectorAll('[data-transaction]')].map((row) =>
      row.querySelector('[dir="ltr"]').textContent.trim())`);

  const createAccount = async (name, { type, currency } = {}) => {
    await app.press(t.newAccount);
    await app.type(t.accountName, name);
    if (currency) await choose('انتخاب ارز (اختیاری)', currency);
    if (type) await choose('انتخاب نوع (اختیاری)', type);
    await saved('حساب با موفقیت ثبت شد');
    await account(name);
  };
  const moneyMove = async (name, label, amount) => {
    await (await accountButton(name, label)).click();
    await app.text(`${label} - ${name}`);
    if (amount !== undefined) await app.type(t.amount, String(amount));
  };

  before(async () => {
    ({ group, app } = await openSignedIn('accounts', owner));
  });
  after(async () => {
    await group?.close();
  });

  test('accounts, a deposit, withdrawals, edit and delete', async () => {
    await openDashboardCard(app, t.company);
    await app.press(t.link);
    await app.text('هیچ حسابی ثبت نشده است');

    await app.press(t.newAccount);
    await app.type(t.accountName, '   ');
    await refused(t.save, 'نام حساب الزامی است');
    await app.press(t.cancel);

    await createAccount('Cash', { type: 'دارایی', currency: 'افغانی' });
    await createAccount('A', { currency: 'افغانی' });
    assert.match(await (await account('Cash')).getText(), /نوع: Asset/);

    await moneyMove('A', 'واریز', 100);
    // A deposit cannot take the whole balance: the full box is for withdrawals.
    assert.equal((await app.driver.findElements(By.xpath('//label[normalize-space(.)="برداشت/واریز کامل"]'))).length, 0);
    const total = await app.visible(By.css('input[readonly]'), 'the total');
    await app.until(async () => (await total.getAttribute('value')) === '100.00', 'the total 100.00');
    await app.screenshot('deposit-form', total, { top: false });
    await submit('واریز');
    await app.toast('واریز با موفقیت انجام شد');
    await app.toastsGone();
    await app.text('یک حساب را انتخاب کنید');
    await app.until(async () => (await balanceOf('A')) === '100', 'A holding 100');

    await (await account('A')).click();
    await app.text('تاریخچه تراکنشها - A');
    await app.until(async () => JSON.stringify(await currencyRows()) === JSON.stringify({ افغانی: '100' }), 'A\'s row of 100, moved once');
    assert.deepEqual(await transactionTotals(), ['+100']);
    await app.screenshot('accounts', await app.footer());
    // The counter account gave the money.
    await (await account('Cash')).click();
    await app.until(async () => JSON.stringify(await currencyRows()) === JSON.stringify({ افغانی: '-100' }), 'Cash\'s row of -100');
    const colour = await app.run(`return document.querySelector('[data-balance] span:last-child').className`);
    assert.match(colour, /text-red-600/, 'a negative balance is red');

    await moneyMove('A', 'برداشت', 500);
    await refused('برداشت', 'موجودی کافی نیست');
    await app.press(t.cancel);

    await moneyMove('A', 'برداشت');
    await (await app.visible(By.xpath('//label[normalize-space(.)="برداشت/واریز کامل"]/input'), 'the full box')).click();
    assert.equal(await (await app.field(t.amount)).isEnabled(), false);
    await app.until(async () => (await (await app.visible(By.css('input[readonly]'), 'the total')).getAttribute('value')) === 'محاسبه میشود', 'the total left to the server');
    await submit('برداشت');
    await app.toast('برداشت با موفقیت انجام شد');
    await app.toastsGone();
    await app.until(async () => (await balanceOf('A')) === '0', 'A emptied');

    await (await accountButton('A', 'ویرایش')).click();
    await app.text('ویرایش');
    assert.equal(await (await app.field(t.accountName)).getAttribute('value'), 'A');
    await app.type(t.accountName, 'Account A');
    await saved('حساب با موفقیت بروزرسانی شد');
    await account('Account A');

    // Its journal lines keep it.
    await (await accountButton('Account A', 'حذف')).click();
    await confirmDelete('آیا از حذف این حساب اطمینان دارید؟');
    await app.toast('خطا در حذف حساب');
    await app.toastsGone();
    await app.press(t.cancel);
    await createAccount('Temp');
    await (await accountButton('Temp', 'حذف')).click();
    await confirmDelete('آیا از حذف این حساب اطمینان دارید؟');
    await app.toast('حساب با موفقیت حذف شد');
    await app.gone(By.css('[data-account="Temp"]'), 'the deleted account');
    await app.toastsGone();
  });

  // The date picker of the deposit dialog, near the window's bottom edge: it opens where every day
  // and "امروز" can be pressed, and leaves its own field and the dialog's "واریز" and "لغو" in
  // sight and pressable. Nothing is deposited, so the journal keeps its one entry.
  test('in a window 1024 × 700 and 1366 × 768 the title keeps to one line and the deposit date picker keeps "امروز", its field and the dialog\'s buttons in reach', async () => {
    const first = await app.driver.manage().window().getRect();
    // Today as the picker writes it: Solar Hijri year, month and day.
    const today = await app.run(`const parts = new Intl.DateTimeFormat('en-US-u-ca-persian', { year: 'numeric', month: 'numeric', day: 'numeric' }).formatToParts(new Date());
      return ['year', 'month', 'day'].map((type) => Number(parts.find((part) => part.type === type).value));`);
    try {
      for (const [width, height] of [[1024, 700], [1366, 768]]) {
        await app.driver.manage().window().setRect({ width, height });
        const title = await app.visible(By.xpath('//h1[normalize-space(.)="مدیریت حسابها" and not(ancestor-or-self::*[@aria-hidden])]'), 'the title');
        const lines = await app.run(
          `const range = document.createRange();
           range.selectNodeContents(arguments[0]);
           return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;`,
          title,
        );
        assert.equal(lines, 1, `${width} px: the title on ${lines} lines`);

        await moneyMove('Cash', 'واریز');
        const field = await app.field('تاریخ را انتخاب کنید');
        await app.fill(field, '1403/01/15');
        const todayButton = await app.visible(By.xpath('//button[normalize-space(.)="امروز"]'), '"امروز"');
        const reach = await app.run(
          `const [button, input] = arguments;
           const layer = button.closest('[style*="position: fixed"]').getBoundingClientRect();
           const r = button.getBoundingClientRect();
           const f = input.getBoundingClientRect();
           const view = document.documentElement;
           const inside = (box) => box.top >= 0 && box.left >= 0 && box.bottom <= view.clientHeight && box.right <= view.clientWidth;
           const hit = (box, element) => document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) === element;
           const apart = layer.bottom <= f.top || layer.top >= f.bottom || layer.right <= f.left || layer.left >= f.right;
           // The dialog's own buttons stay pressable beside the open picker.
           const actions = [...input.form.querySelectorAll('button')].filter((b) => ['واریز', 'لغو'].includes(b.textContent.trim()));
           const pressable = (b) => { const a = b.getBoundingClientRect(); return b.contains(document.elementFromPoint(a.left + a.width / 2, a.top + a.height / 2)); };
           return { layer: inside(layer), button: inside(r), hit: hit(r, button), fieldApart: apart, fieldHit: hit(f, input),
             actions: actions.length === 2 && actions.every(pressable) };`,
          todayButton,
          field,
        );
        assert.deepEqual(reach, { layer: true, button: true, hit: true, fieldApart: true, fieldHit: true, actions: true }, `${width} × ${height}: the picker, its field or the dialog's buttons out of reach`);
        await todayButton.click();
        await app.gone(By.xpath('//button[normalize-space(.)="امروز"]'), 'the picker');
        assert.deepEqual((await field.getAttribute('value')).split('/').map(Number), today, `${width} px: today in the field`);
        await app.press(t.cancel);
        await app.textGone('واریز - Cash');
      }
    } finally {
      await app.driver.manage().window().setRect(first);
    }
  });

  const card = (number) => app.visible(By.css(`[data-entry="${number}"]`), `entry ${number}`);
  const cardButton = async (number, label) => (await card(number)).findElement(By.xpath(`.//button[normalize-space(.)=${literal(label)}]`));
  const cardButtons = async (number) => Promise.all((await (await card(number)).findElements(By.css('button'))).map(async (b) => (await b.getText()).trim()));
  const entryView = By.xpath('//table[.//th[normalize-space(.)="مبلغ پایه"]]');
  const line = (n) => app.visible(By.css(`[data-line="${n}"]`), `line ${n}`);
  const amountField = async (n, side) => within(await line(n), `input[name="${side}-${n}"]`);
  const setAmount = async (n, side, value) => {
    const field = await amountField(n, side);
    await app.fill(field, value);
    await field.sendKeys(Key.TAB);
  };
  const mark = async (number) => (await (await card(number)).findElement(By.css('[data-balanced]'))).getAttribute('title');
  const shownEntries = () => app.run(`return [...document.querySelectorAll('[data-entry]')].map((c) => c.dataset.entry)`);

  test('journal entries: listed, refused, unbalanced, viewed, edited and copied', async () => {
    await app.press(t.journal);
    // The deposit posted one entry; the full withdrawal had no expense account to post against.
    await card('J000001');
    assert.equal(await app.run(`return document.querySelector('[data-stat="کل اسناد"]').textContent`), '1');
    // The deposit's entry stands with its deposit: it is viewed and copied, never edited.
    assert.deepEqual(await cardButtons('J000001'), ['مشاهده', 'کپی']);
    await (await cardButton('J000001', 'مشاهده')).click();
    const deposit = await app.visible(entryView, 'the entry view');
    assert.equal((await deposit.findElements(By.xpath('ancestor::div[.//button][1]//button[normalize-space(.)="ویرایش"]'))).length, 0);
    await app.press('بستن');
    await app.gone(entryView, 'the closed entry view');

    // The form's title closes it as "لغو" does.
    await app.press(t.newEntry);
    await app.press('بستن');
    await app.gone(By.xpath('//h2[normalize-space(.)="ایجاد سند جدید"]'), 'the closed form');

    await app.press(t.newEntry);
    await app.press(t.addLine);
    await choose('انتخاب حساب', 'Cash', await line(1));
    // A rate below 1 keeps what is typed; left empty or at 0 it is 1.
    const rate = await within(await line(1), 'input[name="rate-1"]');
    for (const [typed, left] of [['0.5', '0.5'], ['', '1'], ['0', '1']]) {
      await app.fill(rate, typed);
      await rate.sendKeys(Key.TAB);
      assert.equal(await rate.getAttribute('value'), left, `the rate "${typed}" once left`);
    }
    await setAmount(1, 'debit', '50');
    await setAmount(1, 'credit', '50');
    await refused(t.save, 'خط 1: نمیتواند هم بدهکار و هم بستانکار باشد');
    // A second point is not taken; emptying the field is 0.
    const credit = await amountField(1, 'credit');
    await app.fill(credit, '');
    await credit.sendKeys('1.2.3', Key.TAB);
    assert.equal(await credit.getAttribute('value'), '1.23');
    await app.fill(credit, '');
    await credit.sendKeys(Key.TAB);
    await app.press(t.addLine);
    await choose('انتخاب حساب', 'Account A', await line(2));
    await setAmount(2, 'credit', '40');
    await app.until(async () => (await (await app.visible(By.css('[data-summary]'), 'summary')).getAttribute('data-summary')) === 'unbalanced', 'the red summary');
    await app.screenshot('journal-form', await line(2), { top: false });
    await saved('سند با موفقیت ایجاد شد');
    await app.until(async () => (await mark('J000002')) === 'نامتعادل', 'the entry marked unbalanced');
    assert.deepEqual(await cardButtons('J000002'), ['مشاهده', 'ویرایش', 'کپی']);

    await (await cardButton('J000002', 'مشاهده')).click();
    const view = await app.visible(entryView, 'the entry view');
    assert.match(await view.getText(), /Cash[\s\S]*50[\s\S]*Account A[\s\S]*40/);
    await app.screenshot('journal-view', view, { top: false });
    const pdf = await group.printDuring(() => app.press('چاپ'));
    assert.match(pdfText(pdf), /J000002/);

    await (await view.findElement(By.xpath('ancestor::div[.//button][1]//button[normalize-space(.)="ویرایش"]'))).click();
    await app.text('ویرایش سند J000002');
    assert.equal(await (await app.field('شرح سند')).isEnabled(), false);
    await setAmount(2, 'credit', '50');
    await saved('سند با موفقیت بهروزرسانی شد');
    await app.until(async () => (await mark('J000002')) === 'متعادل', 'the edited entry balanced');

    await (await cardButton('J000002', 'کپی')).click();
    await app.toast('سند با موفقیت کپی شد');
    await app.toastsGone();
    await saved('سند با موفقیت ایجاد شد');
    await card('J000003');
    await app.screenshot('journal-cards', await app.footer());

    await app.press('فیلتر');
    await choose('همه', 'دستی');
    await app.until(async () => JSON.stringify(await shownEntries()) === '["J000003","J000002"]', 'only the manual entries');
    await app.type('جستجو...', 'j000003');
    await app.until(async () => JSON.stringify(await shownEntries()) === '["J000003"]', 'the entry searched for');
    await app.press('جدولی');
    await app.visible(By.xpath('//tr[td[normalize-space(.)="J000003"]]'), 'the table row');
    await app.screenshot('journal-table', await app.footer());
    await app.press('کارتی');
    await card('J000003');
    await app.press(t.back);
    await account('Cash');
  });

  const category = (code) => app.visible(By.css(`[data-category="${code}"]`), `category ${code}`);
  const categoryButton = async (code, title) => (await category(code)).findElement(By.css(`button[title="${title}"]`));
  // How far a row's right edge (its start, right to left) stands in from a top row's, in rem.
  const indent = async (code) =>
    app.run(
      `const row = arguments[0];
       const top = document.querySelector('[data-category]');
       const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
       return ((top.offsetLeft + top.offsetWidth - row.offsetLeft - row.offsetWidth) / rem) + 'rem';`,
      await category(code),
    );
  const treeCodes = () => app.run(`return [...document.querySelectorAll('[data-category]')].map((c) => c.dataset.category)`);

  test('chart of accounts: the standard tree, a child, refused moves and deletions, back reloads', async () => {
    const drawn = async () => (await app.driver.findElements(By.css('[data-category="111"]'))).length > 0;
    await app.pressFor(t.coa, drawn, 'the chart of accounts');
    await category('111');
    assert.deepEqual([await indent('1'), await indent('11'), await indent('111')], ['0rem', '1.5rem', '3rem']);
    const standard = await treeCodes();
    assert.deepEqual(standard.slice(0, 3), ['1', '11', '111']);

    await app.press(t.newCategory);
    await app.type('نام دسته', 'Petty Cash');
    await app.type('کد دسته (مثلاً 1000)', '1111');
    await choose('انتخاب نوع', 'دارایی');
    await choose('بدون والد (دسته اصلی)', '111 - موجودی نقد');
    await saved('دسته با موفقیت ایجاد شد');
    assert.equal(await indent('1111'), '4.5rem');
    const grown = await treeCodes();
    assert.equal(grown[grown.indexOf('111') + 1], '1111');
    await app.screenshot('coa-tree', await app.footer());

    // Under its own grandchild: refused, and the tree stays.
    await (await categoryButton('11', 'ویرایش')).click();
    await choose('بدون والد (دسته اصلی)', '1111 - Petty Cash');
    await app.press(t.save);
    await app.toast('خطا در بروزرسانی دسته');
    await app.toastsGone();
    await app.press(t.cancel);
    assert.deepEqual(await treeCodes(), grown);

    await (await categoryButton('111', 'حذف')).click();
    await confirmDelete('آیا از حذف این دسته اطمینان دارید؟');
    await app.toast('خطا در حذف دسته');
    await app.toastsGone();
    await app.press(t.cancel);
    await category('111');

    await app.press('نمایش لیستی');
    await app.text('والد: موجودی نقد');

    // Back on the accounts page, its category choice has the new one.
    // The page is drawn anew on the way back, so the first press may meet a moving button.
    await app.press(t.back);
    const categoryChoice = By.xpath("//select[option[normalize-space(.)='انتخاب دسته (اختیاری)']]");
    await app.pressFor(t.newAccount, until.elementLocated(categoryChoice), 'the account form');
    await choose('انتخاب دسته (اختیاری)', '1111 - Petty Cash');
    await app.press(t.cancel);
  });
});
