// The web process that draws the interface dies mid-flow (here it is killed, as a driver
// crash would end it): the window loads the interface again in a new one, the native side
// with its database server goes on untouched, and what was saved before is still there.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { loginAs, openDashboardCard, openSignedIn, waitForLogin } from '../lib/flows.js';
import { commandName, descendantsOf, startTime } from '../lib/processes.js';
import { waitFor } from '../lib/wait.js';

const owner = { username: 'nightshift', email: 'nightshift@example.com', password: 'nightshift-1' };

const t = {
  company: 'تنظیمات شرکت',
  link: 'مدیریت ارزها',
  add: 'افزودن ارز جدید',
  name: 'نام ارز را وارد کنید (مثال: افغانی)',
  save: 'ذخیره',
};

describe('a web process that dies', () => {
  let group;
  let app;

  // The app's own processes by command name (cut to 15 characters by the kernel), with start times.
  const processes = () =>
    descendantsOf(app.appProcess.pid).map((pid) => ({ pid, name: commandName(pid), start: startTime(pid) }));
  const named = (prefix) => processes().filter((p) => p.name?.startsWith(prefix));
  const card = (name) => app.visible(By.css(`[data-currency=${JSON.stringify(name)}]`), `card of ${name}`);
  const openCurrencies = async () => {
    await openDashboardCard(app, t.company);
    await app.press(t.link);
    await card('افغانی');
  };

  before(async () => {
    ({ group, app } = await openSignedIn('web_process', owner, () => ({ attached: true })));
  });
  after(async () => {
    await group?.close();
  });

  test('the interface comes back and works, and the books are untouched', async () => {
    await openCurrencies();
    await app.press(t.add);
    await app.type(t.name, 'لیره');
    await app.press(t.save);
    await app.toast('ارز با موفقیت ایجاد شد');
    await card('لیره');

    // Half-way through the next one, the web process goes.
    await app.press(t.add);
    await app.type(t.name, 'روپیه');
    const [web] = named('WebKitWebProces');
    const [server] = named('mariadbd');
    assert.ok(web && server, `the app's web process and database server: ${JSON.stringify(processes())}`);
    process.kill(web.pid, 'SIGKILL');

    await waitFor(() => named('WebKitWebProces').some((p) => p.pid !== web.pid), {
      timeout: 30000,
      what: 'a new web process',
    });
    // The driver drops a session whose page crashed; the app itself goes on.
    await app.reconnect();
    await waitForLogin(app, 30000);
    const log = readFileSync(group.log, 'utf8');
    assert.match(log, /The interface's web process ended because it crashed/);
    assert.match(log, /Loading the interface again/);
    assert.equal(app.appProcess.exitCode, null, 'the app ended with its web process');
    assert.deepEqual(named('mariadbd'), [server], 'the database server was restarted or lost');
    await app.screenshot('login-after-crash', await app.footer());

    await loginAs(app, owner.username, owner.password);
    await openCurrencies();
    await card('لیره');
    const names = await app.run(`return [...document.querySelectorAll('[data-currency]')].map((c) => c.dataset.currency)`);
    assert.ok(!names.includes('روپیه'), 'the unsaved currency was stored');
    await app.screenshot('currencies-after-crash', await app.footer());
  });
});
