// The currencies page: the seeded currencies as cards, a new base currency taking the badge,
// a rate of 0 stored as 1, and a currency that an account uses kept when deleted.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { openDashboardCard, openSignedIn } from '../lib/flows.js';
import { xpathLiteral } from '../lib/window.js';

const t = {
  company: 'تنظیمات شرکت',
  link: 'مدیریت ارزها',
  add: 'افزودن ارز جدید',
  name: 'نام ارز را وارد کنید (مثال: افغانی)',
  rate: '1.0',
  base: 'ارز پایه',
  save: 'ذخیره',
  back: 'بازگشت به داشبورد',
  confirm: 'آیا از حذف این ارز اطمینان دارید؟',
};

const owner = { username: 'treasurer', email: 'treasurer@example.com', password: 'treasurer-1' };

describe('currencies page', () => {
  let group;
  let app;

  // The cards in the order shown, each as its name, whether it has the badge, and its rate text.
  const cards = () =>
    app.run(`return [...document.querySelectorAll('[data-currency]')].map((card) => ({
      name: card.dataset.currency,
      base: [...card.querySelectorAll('span')].some((s) => s.textContent.trim() === 'ارز پایه'),
      rate: [...card.querySelectorAll('p')].map((p) => p.textContent).find((text) => text.startsWith('نرخ: ')),
    }))`);
  const card = (name) => app.visible(By.css(`[data-currency=${JSON.stringify(name)}]`), `card of ${name}`);
  const cardButton = async (name, label) =>
    (await card(name)).findElement(By.xpath(`.//button[normalize-space(.)=${xpathLiteral(label)}]`));
  const baseBox = () => app.visible(By.xpath(`//label[normalize-space(.)=${xpathLiteral(t.base)}]/input`), 'the base box');
  const saved = async (toast) => {
    await app.press(t.save);
    await app.toast(toast);
    await app.toastsGone();
  };
  const confirmDelete = async () => {
    await app.text(t.confirm);
    await (
      await app.visible(
        By.xpath(`//*[text()[contains(., ${xpathLiteral(t.confirm)})]]/ancestor::div[.//button][1]//button[normalize-space(.)="حذف"]`),
        'confirm delete button',
      )
    ).click();
  };
  const openPage = async () => {
    await openDashboardCard(app, t.company);
    await app.press(t.link);
    await card('افغانی');
  };

  before(async () => {
    ({ group, app } = await openSignedIn('currencies', owner));
  });
  after(async () => {
    await group?.close();
  });

  test('the seeded currencies, base first', async () => {
    await openPage();
    const seeded = await cards();
    assert.deepEqual(seeded[0], { name: 'افغانی', base: true, rate: 'نرخ: 1.00' });
    assert.deepEqual(seeded.slice(1).map((c) => c.base), [false, false, false, false]);
    // After the base one, by name.
    const names = seeded.slice(1).map((c) => c.name);
    assert.deepEqual(names, [...names].sort());
  });

  test('a blank name is refused and a new base currency with rate 0 is the only badge, first', async () => {
    await app.press(t.add);
    await app.type(t.name, '   ');
    await app.press(t.save);
    await app.toast('نام ارز الزامی است');
    await app.toastsGone();

    await app.type(t.name, 'پوند');
    await app.fillNumber(await app.field(t.rate), 0);
    await (await baseBox()).click();
    await app.screenshot('currency-dialog', await app.field(t.name), { top: false });
    await saved('ارز با موفقیت ایجاد شد');
    await app.until(async () => (await cards()).length === 6, 'the new card');
    const now = await cards();
    assert.deepEqual(now[0], { name: 'پوند', base: true, rate: 'نرخ: 1.00' });
    assert.deepEqual(now.filter((c) => c.base).map((c) => c.name), ['پوند']);
    await app.screenshot('currencies', await app.footer());
  });

  test('an edited rate shows grouped with two decimals, and unticking the base leaves no badge', async () => {
    await (await cardButton('دالر', 'ویرایش')).click();
    const name = await app.field(t.name);
    assert.equal(await name.getAttribute('value'), 'دالر');
    await app.fillNumber(await app.field(t.rate), 1234.5);
    await saved('ارز با موفقیت بروزرسانی شد');
    await app.until(async () => (await cards()).find((c) => c.name === 'دالر').rate === 'نرخ: 1,234.50', 'the new rate');

    await (await cardButton('پوند', 'ویرایش')).click();
    assert.equal(await (await baseBox()).isSelected(), true);
    await (await baseBox()).click();
    await saved('ارز با موفقیت بروزرسانی شد');
    await app.until(async () => (await cards()).every((c) => !c.base), 'no badge left');
  });

  test('deleting an unused currency, and one that an account uses', async () => {
    await (await cardButton('پوند', 'حذف')).click();
    await confirmDelete();
    await app.toast('ارز با موفقیت حذف شد');
    await app.gone(By.css('[data-currency="پوند"]'), 'the deleted card');
    await app.toastsGone();

    await app.press(t.back);
    await openDashboardCard(app, t.company);
    await app.press('مدیریت حسابها');
    await app.press('ثبت حساب جدید');
    await app.type('نام حساب را وارد کنید', 'Peshawar');
    const select = await app.visible(By.xpath('//select[option[normalize-space(.)="انتخاب ارز (اختیاری)"]]'), 'the currency choice');
    await (await select.findElement(By.xpath('./option[normalize-space(.)="کلدار"]'))).click();
    await app.press(t.save);
    await app.toast('حساب با موفقیت ثبت شد');
    await app.toastsGone();

    await app.press(t.back);
    await openPage();
    await (await cardButton('کلدار', 'حذف')).click();
    await confirmDelete();
    await app.toast('خطا در حذف ارز');
    await app.press('لغو');
    await card('کلدار');
  });
});
