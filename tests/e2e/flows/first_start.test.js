// A new user's first start: the app sets up its own server, the login screen appears,
// the first account is registered and signed in, and signing out and in works both ways.
// The theme choice survives a restart, and so do the account and its data.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openGroup } from '../lib/harness.js';
import {
  FIRST_START,
  FOOTER,
  assertZeros,
  dashboard,
  dashboardFigures,
  login,
  loginAs,
  logout,
  register,
  signIn,
  switchMode,
  waitForLogin,
} from '../lib/flows.js';

const owner = { username: 'owner', email: 'owner@example.com', password: 'first-pass-1' };

describe('first start', () => {
  let group;
  let app;

  before(async () => {
    group = await openGroup('first_start');
    app = await group.launch();
  });
  after(async () => {
    await group?.close();
  });

  test('the login screen appears with the footer', async () => {
    const title = await waitForLogin(app, FIRST_START);
    assert.equal(await app.footerText(), FOOTER);
    await app.screenshot('login', title);
  });

  test('registration refuses a short password, then signs the new account in', async () => {
    await switchMode(app, true);
    await app.type(login.username, owner.username);
    await app.type(login.email, owner.email);
    await app.type(login.password, '12345');
    await app.type(login.confirm, '12345');
    const form = await app.text('ایجاد حساب کاربری');
    await app.screenshot('register', form);
    await app.press(login.signupSubmit);
    await app.toast(login.tooShort);
    await switchMode(app, false);
    await register(app, owner);
    assertZeros(await dashboardFigures(app));
    assert.equal(await app.footerText(), FOOTER);
    await app.screenshot('dashboard', await app.footer());
  });

  test('log out, then log in by user name and by e-mail', async () => {
    await logout(app);
    await loginAs(app, owner.username, owner.password);
    await logout(app);
    await loginAs(app, owner.email, owner.password, owner.username);
  });

  test('a wrong password shows the answer as a toast and stays on the login screen', async () => {
    await logout(app);
    await signIn(app, owner.username, 'not-the-password');
    const toast = await app.toast('Invalid username or password');
    await app.screenshot('wrong-password', toast);
    await app.text(login.title);
  });

  test('the dark theme survives a restart, and so does the account', async () => {
    await loginAs(app, owner.username, owner.password);
    assert.doesNotMatch(await app.rootClasses(), /\bdark\b/);
    await app.press(dashboard.toDark);
    await app.driver.wait(async () => /\bdark\b/.test(await app.rootClasses()), 10000, 'dark class on the root');
    await app.screenshot('dashboard-dark', await app.footer());

    const ended = await group.quit();
    assert.ok(ended.clean, 'the app and its database server end when the window closes');
    app = await group.launch();
    const title = await waitForLogin(app, FIRST_START);
    assert.match(await app.rootClasses(), /\bdark\b/);
    await app.screenshot('login-dark', title);
    await loginAs(app, owner.username, owner.password);
    await app.press(dashboard.toLight);
    await app.driver.wait(async () => !/\bdark\b/.test(await app.rootClasses()), 10000, 'dark class gone');
  });
});
