// What every screen stands on: answers reach the page exactly as the native side wrote
// them, the page's downloads and prints land where a test can open them, a screen left
// alone draws nothing.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { FIRST_START, dashboardFigures, loginAs, logout, openDashboardCard, register, waitForLogin } from '../lib/flows.js';
import { openGroup } from '../lib/harness.js';
import { pdfPages, pdfText, readXlsx } from '../lib/saved.js';

// The interface's own spreadsheet writer makes the workbook the page saves.
const ExcelJS = createRequire(import.meta.url)('../../../ui/node_modules/exceljs');

async function workbookBytes() {
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet('موجودی');
  sheet.addRow(['جنس', 'تعداد', 'قیمت']);
  sheet.addRow(['چای سبز', 12, 150.5]);
  sheet.addRow(['Sugar & salt <1kg>', 0, -3]);
  return Buffer.from(await book.xlsx.writeBuffer());
}

// The page saves bytes the way the exports do: a blob's URL on an <a download>.
const SAVE = `const [name, base64] = arguments;
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes]));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();`;

// One command through the page's bridge, as the interface's invoke does it: the reply is
// the envelope's text, parsed by the page. Answers the text and JSON.stringify of what
// invoke resolves with (or rejects with).
const CALL = `const [cmd, args, done] = arguments;
  window.webkit.messageHandlers.invoke.postMessage({ cmd, args }).then((text) => {
    const envelope = JSON.parse(text);
    done({ kind: typeof text, text, resolved: JSON.stringify('ok' in envelope ? envelope.ok : envelope.err) });
  }, (error) => done({ kind: 'rejected', text: String(error) }));`;

// What still moves on the screen over a second: running animations (endless ones too) and
// the frames that scripts asked for.
const MOTION = `const done = arguments[arguments.length - 1];
  const ask = window.requestAnimationFrame;
  let frames = 0;
  window.requestAnimationFrame = (step) => { frames += 1; return ask.call(window, step); };
  setTimeout(() => {
    window.requestAnimationFrame = ask;
    const running = document.getAnimations().filter((a) => a.playState === 'running');
    done({ frames, running: running.map((a) => a.animationName ?? a.effect?.target?.className ?? 'animation') });
  }, 1000);`;

// The elements that blur what lies behind them.
const BLURRING = `return [...document.querySelectorAll('*')].filter((e) => {
    const style = getComputedStyle(e);
    return (style.backdropFilter || style.webkitBackdropFilter || 'none') !== 'none';
  }).map((e) => e.tagName + '.' + e.className);`;

async function assertStill(app, screen) {
  await app.settled(await app.footer());
  assert.deepEqual(await app.driver.executeAsyncScript(MOTION), { frames: 0, running: [] }, `${screen} keeps moving`);
}

describe('platform', () => {
  let group;
  let app;

  before(async () => {
    group = await openGroup('platform');
    // Painted on the processor whatever the machine has, so that the still-window case
    // always runs on the path where every frame costs the processor.
    app = await group.launch({ env: { KORVEL_RENDERING: 'cpu' } });
    await waitForLogin(app, FIRST_START);
  });
  after(async () => {
    await group?.close();
  });

  test('answers reach the page byte for byte, keys in the written order', async () => {
    const call = async (cmd, args = {}) => {
      const { kind, text, resolved } = await app.driver.executeAsyncScript(CALL, cmd, args);
      assert.equal(kind, 'string', `${cmd}: ${text}`);
      const answer = JSON.parse(text).ok;
      assert.notEqual(answer, undefined, `${cmd} failed: ${text}`);
      // The envelope is {"ok": answer}: the answer's own text is what stands after it.
      assert.equal(resolved, text.slice('{"ok":'.length, -1), cmd);
      return resolved;
    };
    assert.equal(
      await call('login_user', { username: 'nobody', password: 'wrong' }),
      '{"success":false,"user":null,"message":"Invalid username or password"}',
    );
    const registered = await call('register_user', { username: 'exact', email: 'exact@example.com', password: 'exact-pass' });
    assert.match(registered, /^\{"success":true,"user":\{"id":\d+,"username":"exact","email":"exact@example.com",/);
    const users = await call('get_users', { page: 1, perPage: 10, search: '', sortBy: 'created_at', sortOrder: 'desc' });
    assert.match(users, /^\{"items":\[\{"id":\d+,"username":"/);
    assert.match(users, /\],"total":2,"page":1,"per_page":10,"total_pages":1\}$/);
    assert.equal(
      await call('db_query', {
        sql: "SELECT CAST(? AS DATE) AS day, CAST(? AS DECIMAL(12,2)) AS price, 0.1 + 0.2 AS sum, ? AS name, NULL AS none",
        params: ['2024-03-01', '150.5', 'چای سبز "ممتاز"'],
      }),
      '{"columns":["day","price","sum","name","none"],"rows":[["2024-03-01 00:00:00","150.50","0.3","چای سبز \\"ممتاز\\"",null]]}',
    );
  });

  test('a saved workbook lands in the test folder, a second one under a free name', async () => {
    const bytes = await workbookBytes();
    const save = () => app.run(SAVE, 'گزارش-موجودی.xlsx', bytes.toString('base64'));
    const first = await group.downloadDuring(save);
    const second = await group.downloadDuring(save);
    assert.equal(basename(first), 'گزارش-موجودی.xlsx');
    assert.equal(basename(second), 'گزارش-موجودی (2).xlsx');
    assert.deepEqual(readFileSync(second), bytes);
    assert.deepEqual(readXlsx(first), {
      موجودی: [
        ['جنس', 'تعداد', 'قیمت'],
        ['چای سبز', 12, 150.5],
        ['Sugar & salt <1kg>', 0, -3],
      ],
    });
  });

  test('printing writes the page as a PDF without a dialog', async () => {
    const pdf = await group.printDuring(() => app.run('window.print();'));
    assert.equal(basename(pdf), 'print.pdf');
    assert.ok(pdfPages(pdf) >= 1);
    assert.match(pdfText(pdf), /Korvel/);
    // The window is still there and answers after printing.
    await waitForLogin(app);
  });

  test('the login screen and the dashboard come to rest once they have appeared', async () => {
    await waitForLogin(app);
    await app.screenshot('login-at-rest', await app.footer());
    await assertStill(app, 'the login screen');
    await register(app, { username: 'still', email: 'still@example.com', password: 'still-pass' });
    await dashboardFigures(app);
    // A toast leaves on a timer of its own; the screen under it is what must rest.
    await app.toastsGone();
    await assertStill(app, 'the dashboard');
    await app.screenshot('dashboard-at-rest', await app.footer());
    await logout(app);
  });

  test('painted on the processor, a screen with a header stands still through a click, without blur', async () => {
    assert.equal(await app.run('return document.documentElement.dataset.painting;'), 'cpu');
    await loginAs(app, 'still', 'still-pass');
    await app.toastsGone();
    // The users page: a header with its decorations, a table, and a status dot per account.
    await openDashboardCard(app, 'مدیریت کاربران');
    await app.text('still@example.com');
    await (await app.footer()).click();
    await assertStill(app, 'the users page after a click');
    assert.deepEqual(await app.run(BLURRING), [], 'elements blur the window behind them');
    await app.press('بازگشت به داشبورد');
    await logout(app);
  });
});
