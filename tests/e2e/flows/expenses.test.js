// The expenses page: expense types, an expense with no account, one paid from an account
// funded on the accounts page (and one too large for it), an edit at another rate, deletions
// that give the payment back, an expense typed in Persian digits with its date mended in place,
// an amount pasted with its groups, and a type in use kept.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By, Key, until } from 'selenium-webdriver';
import { queryValue } from '../lib/bridge.js';
import { openDashboardCard, openSignedIn } from '../lib/flows.js';
import { xpathLiteral } from '../lib/window.js';

const t = {
  card: 'مدیریت مصارف',
  types: 'مدیریت انواع مصارف',
  addType: 'افزودن نوع مصارف جدید',
  typeName: 'نام نوع مصارف را وارد کنید',
  newExpense: 'ثبت مصارف جدید',
  amount: 'مقدار را وارد کنید',
  date: 'تاریخ را انتخاب کنید',
  rate: 'نرخ ارز',
  save: 'ذخیره',
  cancel: 'لغو',
  back: 'بازگشت به داشبورد',
  accounts: 'مدیریت حسابها',
  newAccount: 'ثبت حساب جدید',
  accountName: 'نام حساب را وارد کنید',
};

const owner = { username: 'spender', email: 'spender@example.com', password: 'spender-1' };

describe('expenses page', () => {
  let group;
  let app;

  const literal = xpathLiteral;
  const choose = async (first, option) => {
    const select = await app.selectOffering(first);
    await app.choose(select, option);
    await app.until(async () => (await select.getAttribute('value')) !== '', `"${option}" chosen`);
  };
  const saved = async (toast) => {
    await app.press(t.save);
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
  const row = (amount) => app.visible(By.xpath(`//tr[td[normalize-space(.)=${literal(amount)}]]`), `row of ${amount}`);
  const rowButton = async (amount, title) => (await row(amount)).findElement(By.xpath(`.//button[@title=${literal(title)}]`));
  const typeButton = (name, label) =>
    app.visible(By.xpath(`//div[span[normalize-space(.)=${literal(name)}]]//button[normalize-space(.)=${literal(label)}]`), `"${label}" of ${name}`);
  const total = () => app.visible(By.css('input[readonly]'), 'the total');
  // What each press that opens a dialog or a page shows at once. These presses come on pages
  // just drawn, where a press has been seen to be dropped: they are pressed again then.
  const opened = {
    types: until.elementLocated(By.xpath(`//h2[normalize-space(.)=${literal(t.types)}]`)),
    typeForm: until.elementLocated(By.css(`input[placeholder="${t.typeName}"]`)),
    expenseForm: until.elementLocated(By.xpath("//select[option[normalize-space(.)='نوع مصارف را انتخاب کنید']]")),
    accounts: until.elementLocated(By.xpath(`//button[normalize-space(.)=${literal(t.newAccount)}]`)),
    accountForm: until.elementLocated(By.css(`input[placeholder="${t.accountName}"]`)),
  };

  const openAccounts = async () => {
    await app.press(t.back);
    await openDashboardCard(app, 'تنظیمات شرکت');
    await app.pressFor(t.accounts, opened.accounts, 'the accounts page');
  };
  const tillBalance = async () => (await app.visible(By.css('[data-balance-of="Till"]'), "Till's balance")).getText();
  const openExpenses = async () => {
    await app.press(t.back);
    await openDashboardCard(app, t.card);
  };
  const newExpense = async (amount, account) => {
    await app.pressFor(t.newExpense, opened.expenseForm, 'the expense form');
    await choose('نوع مصارف را انتخاب کنید', 'Office Rent');
    if (account) await choose('انتخاب حساب (اختیاری)', account);
    await app.type(t.amount, String(amount));
    await choose('انتخاب ارز', 'افغانی');
  };

  before(async () => {
    ({ group, app } = await openSignedIn('expenses', owner));
  });
  after(async () => {
    await group?.close();
  });

  test('expense types: a blank name refused, one created and renamed', async () => {
    await openDashboardCard(app, t.card);
    await app.pressFor(t.types, opened.types, 'the expense types');
    await app.text('هیچ نوع مصارفی ثبت نشده است');
    await app.pressFor(t.addType, opened.typeForm, 'the expense type form');
    await app.type(t.typeName, '   ');
    await app.press(t.save);
    await app.toast('نام نوع مصارف الزامی است');
    await app.toastsGone();
    await app.type(t.typeName, 'Rent');
    await saved('نوع مصارف با موفقیت ثبت شد');
    await (await typeButton('Rent', 'ویرایش')).click();
    await app.type(t.typeName, 'Office Rent');
    await saved('نوع مصارف با موفقیت بروزرسانی شد');
    await app.screenshot('expense-types', await typeButton('Office Rent', 'ویرایش'), { top: false });
    await app.press(t.cancel);
  });

  test('an expense with no account, edited at rate 70', async () => {
    await newExpense(30);
    await app.until(async () => (await (await total()).getAttribute('value')) === '30.00', 'the total 30.00');
    await app.screenshot('expense-form', await total(), { top: false });
    await saved('مصارف با موفقیت ثبت شد');
    await row('30 افغانی');

    await (await rowButton('30 افغانی', 'ویرایش')).click();
    await app.fillNumber(await app.field(t.rate), 70);
    await app.until(async () => (await (await total()).getAttribute('value')) === '2100.00', 'the total 2100.00');
    await saved('مصارف با موفقیت بروزرسانی شد');
    assert.match(await (await row('30 افغانی')).getText(), /2,100/);
    await app.screenshot('expenses', await app.footer());
  });

  test('an account pays what it holds: too much refused, the payment given back on delete', async () => {
    await openAccounts();
    await app.pressFor(t.newAccount, opened.accountForm, 'the account form');
    await app.type(t.accountName, 'Till');
    await choose('انتخاب ارز (اختیاری)', 'افغانی');
    await saved('حساب با موفقیت ثبت شد');
    await (await (await app.visible(By.css('[data-account="Till"]'), 'Till')).findElement(By.xpath('.//button[normalize-space(.)="واریز"]'))).click();
    await app.type(t.amount, '100');
    await (await app.visible(By.xpath('//form//button[@type="submit"]'), 'the deposit button')).click();
    await app.toast('واریز با موفقیت انجام شد');
    await app.toastsGone();
    await app.until(async () => (await tillBalance()) === '100', 'Till holding 100');

    await openExpenses();
    await newExpense(150, 'Till');
    await app.press(t.save);
    await app.toast('Insufficient balance in account. Available: 100, Required: 150');
    await app.toastsGone();
    await app.type(t.amount, '60');
    await saved('مصارف با موفقیت ثبت شد');
    await row('60 افغانی');
    await openAccounts();
    await app.until(async () => (await tillBalance()) === '40', 'Till paying 60');

    await openExpenses();
    await (await rowButton('60 افغانی', 'حذف')).click();
    await confirmDelete('آیا از حذف این مصارف اطمینان دارید؟');
    await app.toast('مصارف با موفقیت حذف شد');
    await app.toastsGone();
    await app.gone(By.xpath('//tr[td[normalize-space(.)="60 افغانی"]]'), 'the deleted expense');
    await openAccounts();
    await app.until(async () => (await tillBalance()) === '100', 'Till paid back');
  });

  // A Dari keyboard's digits, and a month mended in place: what the dialog shows is what is
  // stored, and a date the month does not have is refused at its field with nothing stored.
  test('an expense typed in Persian digits, its date mended with Backspace', async () => {
    await openExpenses();
    await app.pressFor(t.newExpense, opened.expenseForm, 'the expense form');
    await choose('نوع مصارف را انتخاب کنید', 'Office Rent');
    const amount = await app.field(t.amount);
    await app.fill(amount, '');
    await amount.sendKeys('۳۳۳');
    await app.until(async () => (await amount.getAttribute('value')) === '333', 'the amount 333 in the field');
    await choose('انتخاب ارز', 'افغانی');

    const date = await app.field(t.date);
    await app.fill(date, '1405/10/06');
    // Backspace with the caret after the month's "10", then "1": the caret stays where it was.
    await app.run('arguments[0].setSelectionRange(7, 7);', date);
    await app.driver.actions().sendKeys(Key.BACK_SPACE).perform();
    assert.equal(await date.getAttribute('value'), '1405/1/06', 'the field rewritten under the caret');
    await app.driver.actions().sendKeys('1').perform();
    assert.equal(await date.getAttribute('value'), '1405/11/06');
    await saved('مصارف با موفقیت ثبت شد');
    assert.match(await (await row('333 افغانی')).getText(), /1405\/11\/06/);

    await app.pressFor(t.newExpense, opened.expenseForm, 'the expense form');
    await choose('نوع مصارف را انتخاب کنید', 'Office Rent');
    await app.fillNumber(await app.field(t.amount), 44);
    await choose('انتخاب ارز', 'افغانی');
    const refused = await app.field(t.date);
    await app.fill(refused, '1405/10/31');
    await app.press(t.save);
    assert.equal(await app.run('return arguments[0].validationMessage;', refused), 'لطفاً یک تاریخ درست وارد کنید');
    await app.fill(refused, '');
    await refused.sendKeys('۱۴۰۵/۰۹/۱۵');
    await saved('مصارف با موفقیت ثبت شد');
    assert.match(await (await row('44 افغانی')).getText(), /1405\/09\/15/);
  });

  // An amount copied as the app prints it is the number it groups; a text that is still no
  // number is refused at the field as no number, never as an empty field.
  test('an amount pasted with its groups is stored as its number', async () => {
    await openExpenses();
    await app.pressFor(t.newExpense, opened.expenseForm, 'the expense form');
    await choose('نوع مصارف را انتخاب کنید', 'Office Rent');
    await choose('انتخاب ارز', 'افغانی');
    const amount = await app.field(t.amount);
    await app.paste(amount, '۱۲۳ افغانی');
    await app.press(t.save);
    assert.equal(await app.run('return arguments[0].validationMessage;', amount), 'لطفاً یک عدد وارد کنید');
    await app.paste(amount, '1,050,000');
    await app.until(async () => (await amount.getAttribute('value')) === '1050000', 'the amount 1050000 in the field');
    await saved('مصارف با موفقیت ثبت شد');
    await row('1,050,000 افغانی');
    assert.equal(await queryValue(app, 'SELECT amount FROM expenses ORDER BY id DESC LIMIT 1'), 1050000);
  });

  test('a type in use is kept', async () => {
    await openExpenses();
    await app.pressFor(t.types, opened.types, 'the expense types');
    await (await typeButton('Office Rent', 'حذف')).click();
    await confirmDelete('آیا از حذف این نوع مصارف اطمینان دارید؟');
    await app.toast('خطا در حذف نوع مصارف');
    await app.toastsGone();
  });
});
