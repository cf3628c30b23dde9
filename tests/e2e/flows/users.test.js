// The users page: create, edit, deactivate and delete an account; the new account signs
// in, a deactivated one cannot.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { FOOTER, loginAs, logout, openDashboardCard, openSignedIn, signIn } from '../lib/flows.js';
import { xpathLiteral } from '../lib/window.js';

const t = {
  card: 'مدیریت کاربران',
  addNew: 'افزودن کاربر جدید',
  save: 'ذخیره',
  created: 'کاربر با موفقیت ایجاد شد',
  updated: 'کاربر با موفقیت بروزرسانی شد',
  deleted: 'کاربر با موفقیت حذف شد',
  statusChanged: 'وضعیت کاربر تغییر کرد',
  confirmDelete: 'آیا از حذف این کاربر اطمینان دارید؟',
  username: 'نام کاربری را وارد کنید',
  email: 'ایمیل را وارد کنید',
  password: 'رمز عبور را وارد کنید (اختیاری برای ویرایش)',
  confirm: 'رمز عبور را تأیید کنید',
  fullName: 'نام کامل را وارد کنید (اختیاری)',
  phone: 'شماره تماس را وارد کنید (اختیاری)',
  totalCard: 'مجموع کاربران',
  activeCard: 'کاربران فعال',
  inactiveCard: 'کاربران غیرفعال',
};

const boss = { username: 'boss', email: 'boss@example.com', password: 'boss-pass-1' };
const clerk = { username: 'clerk', email: 'clerk@example.com', password: 'clerk-pass-1' };

describe('users page', () => {
  let group;
  let app;
  // The accounts there before the test's own (the schema seeds one).
  let accountsBefore;

  const row = (username) =>
    app.visible(By.xpath(`//tr[.//*[normalize-space(.)=${xpathLiteral(`@${username}`)}]]`), `row of ${username}`);
  const rowButton = async (username, title) =>
    (await row(username)).findElement(By.xpath(`.//button[@title=${xpathLiteral(title)}]`));
  const counter = async (label) => {
    const value = await app.visible(
      By.xpath(`//p[normalize-space(.)=${xpathLiteral(label)}]/following-sibling::p[1]`),
      `counter "${label}"`,
    );
    return (await value.getText()).trim();
  };
  const waitCounter = (label, expected) =>
    app.until(async () => (await counter(label)) === String(expected), `counter "${label}" to read ${expected}`);
  const openUsersPage = async () => {
    await openDashboardCard(app, t.card);
    await row(boss.username);
  };

  before(async () => {
    ({ group, app } = await openSignedIn('users', boss));
  });
  after(async () => {
    await group?.close();
  });

  test('the page lists the signed-in account, whose own status and delete buttons are off', async () => {
    await openUsersPage();
    // The counters come after the rows; the signed-in account makes the total at least 1.
    accountsBefore = await app.until(async () => Number(await counter(t.totalCard)) || false, 'the total counter');
    assert.equal(await (await rowButton(boss.username, 'غیرفعال کردن')).isEnabled(), false);
    assert.equal(await (await rowButton(boss.username, 'حذف')).isEnabled(), false);
    assert.equal(await (await rowButton(boss.username, 'ویرایش')).isEnabled(), true);
    assert.equal(await app.footerText(), FOOTER);
    await app.screenshot('users', await app.footer());
  });

  test('create an account, then edit it', async () => {
    await app.press(t.addNew);
    await app.type(t.username, clerk.username);
    await app.type(t.email, clerk.email);
    await app.type(t.password, clerk.password);
    await app.type(t.confirm, clerk.password);
    await app.type(t.fullName, 'Clara Clerk');
    await app.screenshot('users-dialog', await app.field(t.fullName), { top: false });
    await app.press(t.save);
    await app.toast(t.created);
    await row(clerk.username);
    await app.text('Clara Clerk');
    await waitCounter(t.totalCard, accountsBefore + 1);

    await (await rowButton(clerk.username, 'ویرایش')).click();
    const name = await app.field(t.fullName);
    assert.equal(await name.getAttribute('value'), 'Clara Clerk');
    assert.equal(await (await app.field(t.password)).getAttribute('value'), '');
    await app.fill(name, 'Clara Changed');
    await app.type(t.phone, '0700123456');
    await app.press(t.save);
    await app.toast(t.updated);
    await app.text('Clara Changed');
    await app.text('0700123456');
  });

  test('the new account signs in with the password it was given', async () => {
    await app.press('بازگشت به داشبورد');
    await logout(app);
    await loginAs(app, clerk.username, clerk.password);
    await logout(app);
    await loginAs(app, boss.username, boss.password);
  });

  test('a deactivated account cannot sign in', async () => {
    await openUsersPage();
    await (await rowButton(clerk.username, 'غیرفعال کردن')).click();
    await app.toast(t.statusChanged);
    await waitCounter(t.inactiveCard, 1);
    await rowButton(clerk.username, 'فعال کردن');
    await app.screenshot('users-deactivated', await app.footer());
    await app.press('بازگشت به داشبورد');
    await logout(app);
    await signIn(app, clerk.username, clerk.password);
    await app.toast('Invalid username or password');
    await app.text('خوش آمدید');
    await loginAs(app, boss.username, boss.password);
  });

  test('delete an account after the confirmation', async () => {
    await openUsersPage();
    await (await rowButton(clerk.username, 'حذف')).click();
    const question = await app.text(t.confirmDelete);
    await app.screenshot('users-delete-confirm', question, { top: false });
    const confirm = await app.visible(
      By.xpath(`//*[text()[contains(., ${xpathLiteral(t.confirmDelete)})]]/ancestor::div[.//button][1]//button[normalize-space(.)="حذف"]`),
      'confirm delete button',
    );
    await confirm.click();
    await app.toast(t.deleted);
    await app.gone(By.xpath(`//tr[.//*[normalize-space(.)="@${clerk.username}"]]`), 'the deleted row');
    await waitCounter(t.totalCard, accountsBefore);
    await app.press('بازگشت به داشبورد');
    await logout(app);
    await signIn(app, clerk.username, clerk.password);
    await app.toast('Invalid username or password');
  });
});
