// Customers and suppliers: one page for both, run over the table of their differences. The
// form's checks, create, edit and delete, trade totals from seeded documents, and payments
// from the balance dialog.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { openDashboardCard, openSignedIn } from '../lib/flows.js';
import { xpathLiteral } from '../lib/window.js';
import { queryValue, seed } from '../lib/bridge.js';
import { kinds } from '../lib/parties.js';

const owner = { username: 'trader', email: 'trader@example.com', password: 'trader-pass-1' };

describe('customers and suppliers', () => {
  let group;
  let app;

  before(async () => {
    ({ group, app } = await openSignedIn('parties', owner));
  });
  after(async () => {
    await group?.close();
  });

  const row = (name) => app.visible(By.xpath(`//tr[.//span[normalize-space(.)=${xpathLiteral(name)}]]`), `row of ${name}`);
  const rowButton = async (name, title) => (await row(name)).findElement(By.xpath(`.//button[@title=${xpathLiteral(title)}]`));
  const cells = async (name) => Promise.all((await (await row(name)).findElements(By.css('td'))).map(async (td) => (await td.getText()).trim()));
  const textArea = (placeholder) => app.visible(By.css(`textarea[placeholder="${placeholder}"]`), `text area "${placeholder}"`);
  const isRed = async (element) => /text-red-600/.test(await element.getAttribute('class'));
  const confirmDelete = async (question) => {
    await app.text(question);
    const button = await app.visible(
      By.xpath(`//*[text()[contains(., ${xpathLiteral(question)})]]/ancestor::div[.//button][1]//button[normalize-space(.)="حذف"]`),
      'confirm delete button',
    );
    await button.click();
  };
  const saved = async (toast) => {
    await app.press('ذخیره');
    await app.toast(toast);
    await app.toastsGone();
  };
  const fillForm = async (kind, { name, phone, address, email = '' }) => {
    await app.type(kind.namePlaceholder, name);
    await app.type('شماره تماس را وارد کنید', phone);
    await app.fill(await textArea('آدرس را وارد کنید'), address);
    await app.type('ایمیل را وارد کنید (اختیاری)', email);
  };

  for (const kind of kinds) {
    describe(kind.name, () => {
      let partyId;

      test('the required fields are checked in order; create, edit and delete', async () => {
        await openDashboardCard(app, kind.card);
        await app.text('هیچ دادهای یافت نشد');
        await app.press(kind.add);
        for (const [fields, message] of [
          [{ name: ' ', phone: ' ', address: ' ' }, 'نام کامل الزامی است'],
          [{ name: kind.party, phone: ' ', address: ' ' }, 'شماره تماس الزامی است'],
          [{ name: kind.party, phone: '0700111222', address: ' ' }, 'آدرس الزامی است'],
        ]) {
          await fillForm(kind, fields);
          await app.press('ذخیره');
          await app.toast(message);
          await app.toastsGone();
        }
        await fillForm(kind, { name: kind.party, phone: '0700111222', address: 'کابل، کارته سه', email: 'party@example.com' });
        await app.screenshot(`${kind.name}-form`, await app.field(kind.namePlaceholder), { top: false });
        await saved(kind.created);
        assert.equal((await cells(kind.party))[3], 'party@example.com');
        partyId = await queryValue(app, `SELECT id FROM ${kind.table} WHERE full_name = ?`, [kind.party]);

        await (await rowButton(kind.party, 'ویرایش')).click();
        await app.type('ایمیل را وارد کنید (اختیاری)', '');
        await saved(kind.updated);
        await app.until(async () => (await cells(kind.party))[3] === '-', 'the emptied e-mail');
        assert.equal(await queryValue(app, `SELECT email IS NULL FROM ${kind.table} WHERE id = ?`, [partyId]), 1);

        await app.press(kind.add);
        await fillForm(kind, { name: 'موقت', phone: '0799', address: 'هرات' });
        await saved(kind.created);
        await (await rowButton('موقت', 'حذف')).click();
        await confirmDelete(kind.question);
        await app.toast(kind.deleted);
        await app.gone(By.xpath('//tr[.//span[normalize-space(.)="موقت"]]'), 'the deleted row');
        await app.toastsGone();
      });

      test('seeded documents give the totals; the party is then not deleted', async () => {
        const before = await row(kind.party);
        const remaining = await before.findElement(By.css('td:nth-child(7) span'));
        assert.equal(await remaining.getText(), '0 افغانی');
        assert.equal(await isRed(remaining), false, 'nothing owed is green');
        await seed(app, kind.documents(partyId));
        await app.press('بازگشت به داشبورد');
        await openDashboardCard(app, kind.card);
        await app.until(async () => (await cells(kind.party))[4] === kind.totals[0], 'the seeded totals');
        assert.deepEqual((await cells(kind.party)).slice(4, 7), kind.totals);
        assert.equal(await isRed(await (await row(kind.party)).findElement(By.css('td:nth-child(7) span'))), true);
        await app.screenshot(kind.name, await app.footer());

        await (await rowButton(kind.party, 'حذف')).click();
        await confirmDelete(kind.question);
        await app.toast(kind.deleteFailed);
        await app.text(kind.question);
        await app.press('لغو');
        await row(kind.party);
        await app.toastsGone();
      });

      test('a payment from the balance dialog updates the dialog and the list; one click deletes it', async () => {
        await (await rowButton(kind.party, 'مشاهده بیلانس')).click();
        const card = () => app.visible(By.css(`[data-doc="${kind.payDoc}"]`), `the balance card of ${kind.payDoc}`);
        const cardRemaining = async () => (await (await card()).findElement(By.css('[data-remaining]'))).getText();
        const before = await cardRemaining();
        await (await (await card()).findElement(By.xpath('.//button[normalize-space(.)="افزودن پرداخت"]'))).click();
        await app.type('مبلغ', '100');
        if (kind.name === 'suppliers') {
          await app.fill(await app.field('نرخ'), '0.5');
          const total = await app.visible(By.css('input[readonly]'), 'the shown total');
          await app.until(async () => (await total.getAttribute('value')) === '50.00', 'the total 50.00');
        }
        await app.screenshot(`${kind.name}-payment-form`, await app.field('مبلغ'), { top: false });
        const paid = kind.name === 'suppliers' ? 50 : 100;
        const submit = await app.visible(By.xpath('//form//button[@type="submit" and normalize-space(.)="افزودن پرداخت"]'), 'the payment submit');
        await submit.click();
        await app.toast('پرداخت با موفقیت ثبت شد');
        const expected = (Number(before.replace(/[^\d.-]/g, '')) - paid).toLocaleString('en-US');
        await app.until(async () => (await cardRemaining()) === `${expected} افغانی`, `the remaining ${expected}`);
        const listPaid = `${(Number(kind.totals[1].replace(/[^\d.-]/g, '')) + paid).toLocaleString('en-US')} افغانی`;
        await app.until(async () => (await cells(kind.party))[5] === listPaid, `the list's paid total ${listPaid}`);
        await app.screenshot(`${kind.name}-balance`, await card(), { top: false });
        await app.toastsGone();

        const newest = await queryValue(app, `SELECT MAX(id) FROM ${kind.payments}`);
        const payment = await (await card()).findElement(By.css(`[data-payment="${newest}"] button[title="حذف پرداخت"]`));
        await payment.click();
        await app.toast('پرداخت با موفقیت حذف شد');
        await app.until(async () => (await cardRemaining()) === before, 'the remaining back');
        await app.press('بستن');
        await app.until(async () => (await cells(kind.party))[6] === kind.totals[2], 'the list back to its totals');
        await app.toastsGone();
        await app.press('بازگشت به داشبورد');
      });

    });
  }
});
