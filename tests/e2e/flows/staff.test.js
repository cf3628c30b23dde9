// The staff pages: an employee with a photo, their deductions and a salary that sums them,
// the view mode kept between visits, and deleting the employee taking their salaries along.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { noisePng } from '../lib/bridge.js';
import { openDashboardCard, openSignedIn } from '../lib/flows.js';
import { xpathLiteral } from '../lib/window.js';

const t = {
  card: 'مدیریت کارمندان',
  back: 'بازگشت به داشبورد',
  addEmployee: 'ثبت کارمند جدید',
  toSalaries: 'مدیریت معاشات',
  toDeductions: 'مدیریت کسرها',
  paySalary: 'پرداخت معاش',
  addDeduction: 'ثبت کسر جدید',
  save: 'ذخیره',
  cancel: 'لغو',
  fullName: 'نام کامل را وارد کنید',
  phone: 'شماره تماس را وارد کنید',
  address: 'آدرس را وارد کنید',
  baseSalary: 'حقوق پایه',
  photoChosen: 'عکس انتخاب شد',
  search: 'جستجو بر اساس نام، شماره تماس، ایمیل...',
  empty: 'هیچ دادهای یافت نشد',
  amount: 'مقدار را وارد کنید',
  rate: 'نرخ ارز',
  salaryAmount: 'مقدار معاش را وارد کنید',
  deductionsField: 'مقدار کسر',
};

const boss = { username: 'hr', email: 'hr@example.com', password: 'hr-pass-1' };

describe('staff pages', () => {
  let group;
  let app;
  let photoBytes;

  const row = (text) => app.visible(By.xpath(`//tr[.//*[normalize-space(.)=${xpathLiteral(text)}]]`), `row of ${text}`);
  const rowButton = async (text, title) => (await row(text)).findElement(By.xpath(`.//button[@title=${xpathLiteral(title)}]`));
  const textArea = (placeholder) => app.visible(By.css(`textarea[placeholder="${placeholder}"]`), `text area "${placeholder}"`);
  // Chooses the option shown as `option` in the select whose first entry is `first`.
  const choose = async (first, option) => {
    const select = await app.visible(By.xpath(`//select[option[normalize-space(.)=${xpathLiteral(first)}]]`), `choice "${first}"`);
    await app.scrollTo(select);
    await (await select.findElement(By.xpath(`./option[normalize-space(.)=${xpathLiteral(option)}]`))).click();
    await app.until(async () => (await select.getAttribute('value')) !== '', `"${option}" chosen`);
  };
  const confirmDelete = async (question) => {
    await app.text(question);
    const button = await app.visible(
      By.xpath(`//*[text()[contains(., ${xpathLiteral(question)})]]/ancestor::div[.//button][1]//button[normalize-space(.)="حذف"]`),
      'confirm delete button',
    );
    await button.click();
  };
  const saved = async (toast) => {
    await app.press(t.save);
    await app.toast(toast);
    await app.toastsGone();
  };

  before(async () => {
    ({ group, app } = await openSignedIn('staff', boss));
    // Noise does not compress: about 200 KB, three times what a TEXT column holds.
    photoBytes = noisePng(join(group.root, 'photo.png'), 256);
  });
  after(async () => {
    await group?.close();
  });

  test('record an employee with a photo chosen from a file', async () => {
    await openDashboardCard(app, t.card);
    await app.text(t.empty);
    await app.press(t.addEmployee);
    await app.type(t.fullName, 'Farid Ahmadi');
    await app.type(t.phone, '0700123456');
    await app.fill(await textArea(t.address), 'Kabul, Shahr-e Naw');
    await app.fillNumber(await app.field(t.baseSalary), 25000);
    const file = await app.driver.findElement(By.css('input[type="file"]'));
    await file.sendKeys(join(group.root, 'photo.png'));
    await app.text(t.photoChosen);
    await app.screenshot('employee-dialog', await app.text(t.photoChosen), { top: false });
    await saved('کارمند با موفقیت ثبت شد');

    const photo = await (await row('Farid Ahmadi')).findElement(By.css('img'));
    const src = await photo.getAttribute('src');
    assert.ok(src.startsWith('data:image/png;base64,'), src.slice(0, 40));
    assert.equal(Buffer.from(src.slice(src.indexOf(',') + 1), 'base64').length, photoBytes);
    await app.text('25,000');
    await app.screenshot('employees', await app.footer());
  });

  test('the card view is kept between visits', async () => {
    const shown = (locator) => async () => (await app.driver.findElements(locator)).length > 0;
    const card = By.xpath('//p[@title="Farid Ahmadi"]');
    await app.pressFor('کارت', shown(card), 'the card view');
    await app.visible(card, 'the card');
    await app.text('25,000 افغانی');
    await app.screenshot('employee-cards', await app.footer());
    await app.press(t.back);
    await openDashboardCard(app, t.card);
    await app.visible(By.xpath('//p[@title="Farid Ahmadi"]'), 'the card after coming back');
    await app.pressFor('لیست', shown(By.xpath('//tr[.//*[normalize-space(.)="Farid Ahmadi"]]')), 'the list view');
    await row('Farid Ahmadi');
  });

  test('edit, search and delete employees', async () => {
    await (await rowButton('Farid Ahmadi', 'ویرایش')).click();
    const name = await app.field(t.fullName);
    assert.equal(await name.getAttribute('value'), 'Farid Ahmadi');
    await app.fill(name, 'Farid Karimi');
    await saved('کارمند با موفقیت بروزرسانی شد');
    // The photo was sent again with the edit.
    assert.ok((await (await (await row('Farid Karimi')).findElement(By.css('img'))).getAttribute('src')).startsWith('data:image/png'));

    await app.press(t.addEmployee);
    await app.type(t.fullName, 'Temp Worker');
    await app.type(t.phone, '0799000000');
    await app.fill(await textArea(t.address), 'Herat');
    await saved('کارمند با موفقیت ثبت شد');
    await row('Temp Worker');

    const search = await app.field(t.search);
    await app.fill(search, 'Karimi');
    await app.gone(By.xpath('//tr[.//*[normalize-space(.)="Temp Worker"]]'), 'the row that does not match');
    await row('Farid Karimi');
    await app.fill(search, 'nobody at all');
    await app.text(t.empty);
    await app.fill(search, '');
    await row('Temp Worker');

    await (await rowButton('Temp Worker', 'حذف')).click();
    await confirmDelete('آیا از حذف این کارمند اطمینان دارید؟');
    await app.toast('کارمند با موفقیت حذف شد');
    await app.gone(By.xpath('//tr[.//*[normalize-space(.)="Temp Worker"]]'), 'the deleted row');
    await app.toastsGone();
  });

  const addDeduction = async (amount, rate) => {
    await app.press(t.addDeduction);
    await choose('کارمند را انتخاب کنید', 'Farid Karimi');
    await choose('ماه را انتخاب کنید', 'حمل');
    await choose('انتخاب ارز', 'افغانی');
    await app.fillNumber(await app.field(t.rate), rate);
    await app.type(t.amount, String(amount));
    await saved('کسر با موفقیت ثبت شد');
  };

  test('two deductions of a month', async () => {
    await app.press(t.toSalaries);
    await app.text(t.empty);
    await app.press(t.toDeductions);
    await app.text(t.empty);
    await addDeduction(100, 1);
    await addDeduction(10, 70);
    // The row's total is amount × rate.
    await app.visible(By.xpath('//tr[td[normalize-space(.)="70"] and td[normalize-space(.)="700"]]'), 'the deduction at rate 70');
    await app.screenshot('deductions', await app.footer());
  });

  test('a new salary takes the month\'s deductions, and a second one for the month is refused', async () => {
    await app.press(t.back);
    await openDashboardCard(app, t.card);
    await app.press(t.toSalaries);
    await app.press(t.paySalary);
    await choose('کارمند را انتخاب کنید', 'Farid Karimi');
    const amount = await app.field(t.salaryAmount);
    await app.until(async () => (await amount.getAttribute('value')) === '25000', 'the base salary proposed');
    await choose('انتخاب ماه', 'حمل');
    const deductions = await app.field(t.deductionsField);
    await app.until(async () => (await deductions.getAttribute('value')) === '800.00', 'the deductions summed');
    assert.equal(await deductions.getAttribute('readonly'), 'true');
    await app.text('(محاسبه شده از کسرهای ثبت شده)');
    await app.fillNumber(amount, 5000);
    await app.text('4,200');
    await app.screenshot('salary-dialog', await app.text('4,200'), { top: false });
    await saved('معاش با موفقیت ثبت شد');
    await row('Farid Karimi');
    await app.text('4,200');
    await app.screenshot('salaries', await app.footer());

    await app.press(t.paySalary);
    await choose('کارمند را انتخاب کنید', 'Farid Karimi');
    await choose('انتخاب ماه', 'حمل');
    await app.until(async () => (await (await app.field(t.deductionsField)).getAttribute('value')) === '800.00', 'the deductions summed');
    await app.press(t.save);
    await app.toast('خطا در ثبت معاش');
    await app.press(t.cancel);
    await app.toastsGone();
  });

  test('edit and delete a deduction', async () => {
    await app.press(t.toDeductions);
    const seventy = async () => app.visible(By.xpath('//tr[td[normalize-space(.)="70"]]'), 'the deduction at rate 70');
    await (await (await seventy()).findElement(By.xpath('.//button[@title="ویرایش"]'))).click();
    await choose('ماه را انتخاب کنید', 'ثور');
    await saved('کسر با موفقیت بروزرسانی شد');
    await app.visible(By.xpath('//tr[td[normalize-space(.)="70"] and td[normalize-space(.)="ثور"]]'), 'the moved deduction');

    await (await (await seventy()).findElement(By.xpath('.//button[@title="حذف"]'))).click();
    await confirmDelete('آیا از حذف این کسر اطمینان دارید؟');
    await app.toast('کسر با موفقیت حذف شد');
    await app.gone(By.xpath('//tr[td[normalize-space(.)="70"]]'), 'the deleted deduction');
    await app.toastsGone();
  });

  test('deleting the employee empties their salary rows', async () => {
    await app.press(t.back);
    await openDashboardCard(app, t.card);
    await (await rowButton('Farid Karimi', 'حذف')).click();
    await confirmDelete('آیا از حذف این کارمند اطمینان دارید؟');
    await app.toast('کارمند با موفقیت حذف شد');
    await app.text(t.empty);
    await app.press(t.toSalaries);
    await app.text(t.empty);
    await app.press(t.toDeductions);
    await app.text(t.empty);
  });
});
