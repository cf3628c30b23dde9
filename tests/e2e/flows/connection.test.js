// No server to be had: the app's own server cannot take its port (a listener of this test
// holds it) and the settings file points at a closed port, so the connection screen shows.
// Saving the settings of a reachable server (the test run's private one) gets through.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import net from 'node:net';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { APP_DB_PORT, openGroup } from '../lib/harness.js';
import { FIRST_START, assertZeros, dashboardFigures, register, waitForLogin } from '../lib/flows.js';
import { freePort, portBindable } from '../lib/processes.js';
import { waitFor } from '../lib/wait.js';

const screen = {
  title: 'تنظیمات پایگاه داده',
  errorTitle: 'خطا در اتصال به پایگاه داده',
  save: 'ذخیره و اتصال',
  saved: 'تنظیمات ذخیره شد',
};

function privateServer() {
  const path = process.env.KORVEL_TEST_DB_INFO;
  if (!path || !existsSync(path)) {
    throw new Error(`the test run's private MariaDB is not running (KORVEL_TEST_DB_INFO=${path ?? 'unset'}); run through ctest`);
  }
  return Object.fromEntries(
    readFileSync(path, 'utf8')
      .split('\n')
      .filter((line) => line.includes('='))
      .map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]),
  );
}

function hold(port) {
  return new Promise((resolve, reject) => {
    const server = net.createServer((socket) => socket.destroy());
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

describe('connection screen', () => {
  let group;
  let app;
  let holder;
  let closedPort;
  const database = `korvel_e2e_${process.pid}`;

  before(async () => {
    group = await openGroup('connection');
    await waitFor(() => portBindable(APP_DB_PORT), { timeout: 60000, what: `port ${APP_DB_PORT} to be free` });
    holder = await hold(APP_DB_PORT);
    closedPort = await freePort();
    group.writeDataEnv(
      `MYSQL_HOST=127.0.0.1\nMYSQL_PORT=${closedPort}\nMYSQL_USER=root\nMYSQL_PASSWORD=\nMYSQL_DATABASE=korvel\n`,
    );
    app = await group.launch({ portFree: false });
  });
  after(async () => {
    await group?.close();
    await new Promise((resolve) => (holder ? holder.close(resolve) : resolve()));
  });

  test('with no server to reach, the connection screen shows the error and the settings in force', async () => {
    const title = await app.text(screen.title, FIRST_START);
    await app.text(screen.errorTitle);
    assert.match(readFileSync(group.log, 'utf8'), /Embedded MySQL not started/);
    const port = await app.visible(By.css('input[type="number"]'), 'port field');
    assert.equal(await port.getAttribute('value'), String(closedPort));
    assert.equal(await (await app.field('127.0.0.1')).getAttribute('value'), '127.0.0.1');
    await app.screenshot('connection', title);
  });

  test('saving the settings of a reachable server leads to the login screen and on', async () => {
    const server = privateServer();
    await app.fillNumber(await app.visible(By.css('input[type="number"]'), 'port field'), server.port);
    await app.type('root', server.user);
    await app.type('••••••••', server.password ?? '');
    await app.type('korvel', database);
    await app.press(screen.save);
    await app.toast(screen.saved);
    await waitForLogin(app);
    await register(app, { username: 'admin', email: 'admin@example.com', password: 'reach-it-1' });
    assertZeros(await dashboardFigures(app));
    await app.screenshot('dashboard-after-connection', await app.footer());
    const saved = readFileSync(join(group.dataFolder, '.env'), 'utf8');
    assert.match(saved, new RegExp(`MYSQL_PORT=${server.port}\\b`));
    assert.match(saved, new RegExp(`MYSQL_DATABASE=${database}\\b`));
  });
});
