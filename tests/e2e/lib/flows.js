// The steps that several groups take the same way: sign-in, registration, logout, and
// reading the dashboard.
import assert from 'node:assert/strict';
import { By } from 'selenium-webdriver';
import { openGroup } from './harness.js';
import { xpathLiteral } from './window.js';

export const login = {
  title: 'خوش آمدید',
  submit: 'ورود',
  toSignup: 'حساب کاربری ندارید؟ ثبت نام کنید',
  toLogin: 'قبلاً حساب کاربری دارید؟ وارد شوید',
  signupSubmit: 'ثبت نام',
  username: 'نام کاربری خود را وارد کنید',
  email: 'ایمیل خود را وارد کنید',
  password: 'رمز عبور خود را وارد کنید',
  confirm: 'رمز عبور را تأیید کنید',
  success: 'با موفقیت وارد شدید',
  registered: 'حساب کاربری با موفقیت ایجاد شد',
  tooShort: 'رمز عبور باید حداقل ۶ کاراکتر باشد',
};

export const dashboard = {
  sections: 'بخش های سیستم',
  logout: 'خروج',
  toDark: 'تاریک کردن تم',
  toLight: 'روشن کردن تم',
  profile: 'ویرایش پروفایل',
  figures: ['اجناس', 'تمویل کنندگان', 'خریداری ها', 'درآمد ماهانه', 'کسرها'],
};

export const FOOTER = 'Korvel نسخه 20.0.2';

// The first start initialises the app's own server before the page is answered.
export const FIRST_START = 90000;

// The page's own today, as the stored dates of its forms are written (YYYY-MM-DD, local time).
export const today = (app) =>
  app.run(`const d = new Date(); const p = (n) => String(n).padStart(2, '0');
           return d.getFullYear() + '-' + p(d.getMonth() + 1) + '-' + p(d.getDate());`);

export async function waitForLogin(app, timeout) {
  return app.text(login.title, timeout);
}

// The sign-in form's mode switch; it shows the other mode's switch text once it has flipped.
export async function switchMode(app, toSignup) {
  const [from, to] = toSignup ? [login.toSignup, login.toLogin] : [login.toLogin, login.toSignup];
  const flipped = async () =>
    (await app.driver.findElements(By.xpath(`//button[normalize-space(.)=${xpathLiteral(to)}]`))).length > 0;
  await app.pressFor(from, flipped, `the ${toSignup ? 'registration' : 'sign-in'} mode`);
}

export async function register(app, { username, email, password }) {
  await switchMode(app, true);
  await app.text('ایجاد حساب کاربری');
  await app.type(login.username, username);
  await app.type(login.email, email);
  await app.type(login.password, password);
  await app.type(login.confirm, password);
  await app.press(login.signupSubmit);
  await app.toast(login.registered);
  return waitForDashboard(app, username);
}

export async function signIn(app, name, password) {
  await app.type(login.username, name);
  await app.type(login.password, password);
  await app.press(login.submit);
}

export async function loginAs(app, name, password, username = name) {
  await signIn(app, name, password);
  await app.toast(login.success);
  return waitForDashboard(app, username);
}

export async function logout(app) {
  await app.press(dashboard.logout);
  return waitForLogin(app);
}

// The dashboard is up when its sections heading and the signed-in user's name show.
export async function waitForDashboard(app, username) {
  const heading = await app.text(dashboard.sections);
  await app.visible(By.xpath(`//header//p[normalize-space(.)=${xpathLiteral(username)}]`), `user "${username}" in the header`);
  return heading;
}

// The five figures of the dashboard, label to shown value, once none is loading.
export async function dashboardFigures(app) {
  const read = async () => {
    const values = {};
    for (const label of dashboard.figures) {
      const value = await app.visible(By.xpath(`//p[normalize-space(.)=${xpathLiteral(label)}]/following-sibling::p[1]`), `figure "${label}"`);
      values[label] = (await value.getText()).trim();
    }
    return values;
  };
  let values;
  await app.driver.wait(async () => !Object.values((values = await read())).includes('...'), 20000, 'dashboard figures keep loading');
  return values;
}

export async function openDashboardCard(app, title) {
  const card = await app.visible(
    By.xpath(`//button[.//span[normalize-space(.)=${xpathLiteral(title)}]]`),
    `dashboard card "${title}"`,
  );
  await app.scrollTo(card);
  await app.click(card, `dashboard card "${title}"`);
}

export function assertZeros(values) {
  for (const [label, value] of Object.entries(values)) {
    assert.match(value, /^[0۰]$/, `dashboard figure "${label}" shows ${value}`);
  }
}

// A group whose app has started and whose first account is registered and signed in.
// `prepare` may set the group up before the start and give the start's options.
export async function openSignedIn(name, account, prepare = () => ({})) {
  const group = await openGroup(name);
  try {
    const app = await group.launch(prepare(group));
    await waitForLogin(app, FIRST_START);
    await register(app, account);
    return { group, app };
  } catch (error) {
    await group.close().catch(() => {});
    throw error;
  }
}
