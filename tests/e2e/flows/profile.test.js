// The profile page: a password change with a wrong current password is refused and
// changes nothing; with the right one it takes, and only the new password signs in.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { FOOTER, dashboard, loginAs, logout, openSignedIn, signIn, waitForDashboard } from '../lib/flows.js';

const t = {
  title: 'اطلاعات شخصی',
  changePassword: 'تغییر رمز عبور',
  save: 'ذخیره تغییرات',
  back: 'بازگشت به داشبورد',
  fullName: 'نام کامل خود را وارد کنید',
  current: 'رمز عبور فعلی را وارد کنید',
  next: 'رمز عبور جدید را وارد کنید',
  confirm: 'رمز عبور جدید را تأیید کنید',
  incorrect: 'رمز عبور فعلی اشتباه است',
  updated: 'پروفایل با موفقیت بروزرسانی شد',
};

const pilot = { username: 'pilot', email: 'pilot@example.com', password: 'old-pass-1' };
const newPassword = 'new-pass-2';

describe('profile page', () => {
  let group;
  let app;

  const openProfile = async () => {
    await app.press(dashboard.profile);
    return app.text(t.title);
  };
  const tryPasswordChange = async (current) => {
    await app.press(t.changePassword);
    await app.type(t.current, current);
    await app.type(t.next, newPassword);
    await app.type(t.confirm, newPassword);
    await app.press(t.save);
  };

  before(async () => {
    ({ group, app } = await openSignedIn('profile', pilot));
  });
  after(async () => {
    await group?.close();
  });

  test('a wrong current password is refused and nothing of the profile changes', async () => {
    await openProfile();
    await app.type(t.fullName, 'Pia Pilot');
    await tryPasswordChange('not-my-password');
    const toast = await app.toast(t.incorrect);
    await app.screenshot('profile-wrong-password', toast);
    await app.press(t.back);
    await waitForDashboard(app, pilot.username);
    await app.toastsGone();
    await openProfile();
    assert.equal(await (await app.field(t.fullName)).getAttribute('value'), '', 'the refused save wrote the full name');
  });

  test('the right current password changes it; only the new one signs in', async () => {
    await app.type(t.fullName, 'Pia Pilot');
    await tryPasswordChange(pilot.password);
    await app.toast(t.updated);
    await app.gone(By.css(`input[placeholder="${t.current}"]`), 'the password section');
    assert.equal(await app.footerText(), FOOTER);
    await app.screenshot('profile', await app.footer());
    await app.press(t.back);
    await waitForDashboard(app, pilot.username);
    await openProfile();
    assert.equal(await (await app.field(t.fullName)).getAttribute('value'), 'Pia Pilot');
    await app.press(t.back);

    await logout(app);
    await app.toastsGone();
    await signIn(app, pilot.username, pilot.password);
    await app.toast('Invalid username or password');
    await loginAs(app, pilot.username, newPassword);
  });
});
