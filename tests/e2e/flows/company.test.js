// Company settings: the name and font are saved and the font applies at once; the logo
// chooser and a refused empty name speak Dari; a backup goes to the file the save dialog
// answers (the automation mode answers it), and a restore from it brings the data back
// while the accounts made since are kept.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By, Select, until } from 'selenium-webdriver';
import { FOOTER, loginAs, logout, openDashboardCard, openSignedIn, register, waitForLogin } from '../lib/flows.js';
import { xpathLiteral } from '../lib/window.js';
import { noisePng } from '../lib/bridge.js';

const t = {
  card: 'تنظیمات شرکت',
  heading: 'اطلاعات شرکت',
  name: 'نام شرکت را وارد کنید',
  save: 'ذخیره تغییرات',
  back: 'بازگشت به داشبورد',
  updated: 'تنظیمات شرکت با موفقیت بروزرسانی شد',
  backup: 'پشتیبانگیری',
  backedUp: 'پشتیبانگیری با موفقیت انجام شد',
  restore: 'بازگردانی',
  restored: 'بازگردانی پایگاه داده با موفقیت انجام شد',
  chooseFile: 'انتخاب فایل',
  noFile: 'فایلی انتخاب نشده است',
  removeLogo: 'حذف تصویر',
  fillIn: 'لطفاً این خانه را پر کنید',
  restoreConfirm:
    'آیا مطمئن هستید که میخواهید پایگاه داده را بازگردانی کنید؟ تمام جداول بهجز جدول کاربران (users) بازگردانی میشوند؛ کاربران فعلی حفظ میشوند.',
};

const chief = { username: 'chief', email: 'chief@example.com', password: 'chief-pass-1' };
const newcomer = { username: 'newcomer', email: 'newcomer@example.com', password: 'came-later-1' };

describe('company settings', () => {
  let group;
  let app;
  let backupFile;

  const openCompany = async () => {
    await openDashboardCard(app, t.card);
    const name = await app.field(t.name);
    await app.until(async () => (await name.getAttribute('value')) !== '', 'the company record to load');
    return name;
  };
  const saveName = async (text) => {
    await app.fill(await app.field(t.name), text);
    await app.press(t.save);
    return app.toast(t.updated);
  };
  // Whether a press at the middle of a toast would be taken by the toast.
  const takesPress = (toast) =>
    app.run(
      `const box = arguments[0].getBoundingClientRect();
       return Boolean(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2)?.closest('.korvel-toasts'));`,
      toast,
    );
  const tile = (title) =>
    app.visible(By.xpath(`//button[.//span[normalize-space(.)=${xpathLiteral(title)}]]`), `tile "${title}"`);
  const rootFont = () => app.run('return document.documentElement.style.fontFamily;');
  // Whether the document has a loaded face of `family`, and the width of a line drawn in the
  // page's font against the same line in the fallback.
  const drawnIn = (family) =>
    app.run(
      `const [family] = arguments;
       const loaded = [...document.fonts].some((face) => face.status === 'loaded' && face.family.replace(/^"|"$/g, '') === family);
       const line = document.createElement('span');
       line.textContent = 'حسابداری شرکت Acme 1234567890';
       line.style.cssText = 'position: absolute; white-space: nowrap; font-size: 40px;';
       document.body.append(line);
       const page = line.getBoundingClientRect().width;
       line.style.fontFamily = 'sans-serif';
       const fallback = line.getBoundingClientRect().width;
       line.remove();
       return { loaded, page, fallback };`,
      family,
    );

  before(async () => {
    ({ group, app } = await openSignedIn('company', chief, (opened) => {
      // A save dialog answers a file in a folder that exists.
      backupFile = join(opened.root, 'chosen', 'company backup.sql');
      mkdirSync(dirname(backupFile), { recursive: true });
      return { env: { KORVEL_AUTOMATION_DIALOG_PATH: backupFile } };
    }));
  });
  after(async () => {
    await group?.close();
  });

  test('saving the name and the font; the font applies to the whole page at once', async () => {
    await openCompany();
    assert.doesNotMatch(await rootFont(), /Courier New/);
    const font = await app.visible(By.css('select'), 'font choice');
    await new Select(font).selectByVisibleText('Courier New');
    await saveName('Acme Trading');
    await app.until(async () => /Courier New/.test(await rootFont()), 'the root font family to change');
    assert.equal(await app.footerText(), FOOTER);
    await app.screenshot('company', await app.footer());
    await app.press(t.back);
    await openCompany();
    assert.equal(await (await app.field(t.name)).getAttribute('value'), 'Acme Trading');
  });

  test('a chosen web font file is loaded and draws the page', async () => {
    for (const [entry, family] of [
      ['IRANSansWeb Light', 'IRANSansWebLight'],
      ['IRANSansWeb (Regular)', 'IRANSansWeb'],
    ]) {
      await new Select(await app.visible(By.css('select'), 'font choice')).selectByVisibleText(entry);
      await saveName('Acme Trading');
      // The engine may write the family without quotes.
      let root;
      const applied = new RegExp(`^"?${family}"?, sans-serif, "?KorvelSymbols"?$`);
      await app
        .until(async () => applied.test((root = await rootFont())), `the root font family to become ${family}`)
        .catch((error) => {
          throw new Error(`${error.message}; it is ${root}`);
        });
      const drawn = await drawnIn(family);
      assert.ok(drawn.loaded, `no loaded face of ${family}`);
      assert.notEqual(drawn.page, drawn.fallback, `${entry} draws as the fallback does`);
    }
  });

  test('the logo chooser and the refusal of an empty name are in Dari', async () => {
    const chooser = await app.visible(By.xpath('//label[.//input[@type="file"]]'), 'the logo chooser');
    // The chooser's button and the line beside it, as drawn. (The driver reads no text out of
    // the line, which cuts a long name short with an ellipsis, in a right-to-left page.)
    const shown = () => app.run("return [...arguments[0].querySelectorAll(':scope > span')].map((part) => part.innerText).join(' | ');", chooser);
    await app.screenshot('company-logo-chooser', chooser, { top: false });
    assert.equal(await shown(), `${t.chooseFile} | ${t.noFile}`);
    const logo = join(group.root, 'shop logo.png');
    noisePng(logo, 16);
    await (await chooser.findElement(By.css('input[type="file"]'))).sendKeys(logo);
    await app.until(async () => (await shown()) === `${t.chooseFile} | shop logo.png`, 'the chosen file named');
    await app.press(t.removeLogo);
    await app.until(async () => (await shown()) === `${t.chooseFile} | ${t.noFile}`, 'the chooser empty again');

    // The form refuses the empty name itself; the bubble it shows carries the field's message.
    const name = await app.field(t.name);
    const kept = await name.getAttribute('value');
    await app.fill(name, '');
    await app.press(t.save);
    const refusal = () => app.run('const [field] = arguments; return [field.validity.valueMissing, field.validationMessage];', name);
    assert.deepEqual(await refusal(), [true, t.fillIn]);
    await app.fill(name, kept);
    assert.deepEqual(await refusal(), [false, '']);
  });

  test('a backup goes to the file the save dialog answers, as a complete dump', async () => {
    await (await tile(t.backup)).click();
    await app.toast(t.backedUp);
    assert.ok(existsSync(backupFile), `no backup at ${backupFile}`);
    const dump = readFileSync(backupFile, 'utf8');
    assert.match(dump, /CREATE TABLE `company_settings`/);
    assert.match(dump, /CREATE TABLE `users`/);
    assert.match(dump, /Acme Trading/);
    assert.match(dump, /-- Dump completed/, 'the dump ends as a finished one');
  });

  test('a restore brings the data back and keeps the accounts made since', async () => {
    // The toast lies where, on this window, the registration form's first field is after the
    // sign-out below: a press there reaches the page, not the toast.
    const saved = await saveName('Renamed Later');
    if (saved !== true) assert.equal(await takesPress(saved), false, 'the toast takes a press');
    await app.press(t.back);
    await logout(app);
    await register(app, newcomer);
    await logout(app);
    await loginAs(app, chief.username, chief.password);
    await openCompany();

    await (await tile(t.restore)).click();
    await app.driver.wait(until.alertIsPresent(), 20000, 'the restore question');
    const question = await app.driver.switchTo().alert();
    assert.equal(await question.getText(), t.restoreConfirm);
    await question.accept();
    // The interface starts over after a restore: the login screen again.
    await waitForLogin(app, 60000);
    await loginAs(app, newcomer.username, newcomer.password);
    const name = await openCompany();
    assert.equal(await name.getAttribute('value'), 'Acme Trading');
    await app.screenshot('company-restored', await app.footer());
  });
});
