#!/usr/bin/env node
// What the window costs when nobody uses it, run by hand (never by `make test`):
//
//   KORVEL_APP=build/src/korvel node bench/idle_window.mjs
//
// Starts the real app under a virtual display through the end-to-end WebDriver harness and
// prints, in one run: the CPU of the app's processes while the login screen, the dashboard
// and three list screens (sales, products, accounts) stand idle, the products page once more
// with its animations paused; memory (PSS / USS) on the dashboard; the round trip of a
// trivial command through the bridge; the longest time the window went without answering
// while the year's sales report and a backup ran; a second start's first paint, the moment
// the login screen looks final and the moment it stands still; and, as the floor, WebKitGTK's
// own small browser showing a static page in the same display.
// Then, second by second over ten seconds from the action, what opening the dashboard (by
// signing in), the sales page, the sale form, the products and users pages, a one-pixel
// scroll and a pointer move on the dashboard cost, and the core-seconds until the window is
// still, and the width the window's own scroll bar takes on the dashboard. KORVEL_BENCH_ONLY=settling
// runs just these.
// KORVEL_BENCH_SALES (default 10000) sales of this year are written before the list screens.
// The app's own server listens on the end-to-end port, so the run takes the end-to-end lock.
import { spawnSync } from 'node:child_process';
import { setTimeout as delay } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { FIRST_START, dashboard, login, logout, openDashboardCard, register, waitForLogin } from '../tests/e2e/lib/flows.js';
import { openGroup } from '../tests/e2e/lib/harness.js';
import { bareWebKitPage } from './idle/floor.mjs';
import { longestAnswer, salesSeed, yearSalesReport } from './idle/freeze.mjs';
import { cpuOver, isOwn, memoryOf, processTree, startedAt } from './idle/procfs.mjs';
import { ms, printCpu, printMemory } from './idle/report.mjs';
import { printSettling, secondBySecond } from './idle/settle.mjs';
import { startTimes } from './idle/startup.mjs';

const LOCK = '/tmp/korvel-e2e-port-3306.lock';
// Each screen is measured from three seconds after it opened, over a window long enough
// for a few timer ticks to show.
const SETTLE_MS = 3000;
const SAMPLE_MS = 5000;
const CALLS = 400;
const BATCH = 40;
const SALES = Number(process.env.KORVEL_BENCH_SALES ?? 10000);
const BACK = 'بازگشت به داشبورد';
const ACCOUNT = { username: 'bench', email: 'bench@example.com', password: 'bench-pass' };
const SETTLE_SPAN_S = 10;
const ONLY_SETTLING = process.env.KORVEL_BENCH_ONLY === 'settling';

if (!process.env.KORVEL_BENCH_LOCKED) {
  const self = fileURLToPath(import.meta.url);
  const run = spawnSync('flock', [LOCK, process.execPath, self, ...process.argv.slice(2)], {
    stdio: 'inherit',
    env: { ...process.env, KORVEL_BENCH_LOCKED: '1' },
  });
  process.exit(run.status ?? 1);
}

// The app's processes (everything the driver started) and the virtual display.
const watched = (app, group) => [...processTree(app.driverProcess.pid), { pid: group.display.child.pid, name: 'Xvfb (display)' }];

async function idleCpu(app, group) {
  await delay(SETTLE_MS);
  return cpuOver(watched(app, group), SAMPLE_MS, delay);
}

// How many animations the page runs, and how many of them never end.
const countAnimations = (app) =>
  app.run(`const all = document.getAnimations();
           const running = all.filter((a) => a.playState === 'running').length;
           return { all: all.length, running, forever: all.filter((a) => a.effect?.getTiming().iterations === Infinity).length };`);

// CALLS round trips of db_is_open one after another from the page, timed in batches (the
// page's clock is coarse): milliseconds per call, the mean and the fastest and slowest batch.
const ROUND_TRIPS = `const [calls, batch, done] = arguments;
  (async () => {
    const post = () => window.webkit.messageHandlers.invoke.postMessage({ cmd: 'db_is_open', args: {} });
    for (let n = 0; n < 20; n += 1) await post();
    const batches = [];
    for (let b = 0; b < calls / batch; b += 1) {
      const start = performance.now();
      for (let n = 0; n < batch; n += 1) await post();
      batches.push((performance.now() - start) / batch);
    }
    done({ mean: batches.reduce((a, b) => a + b, 0) / batches.length, fastest: Math.min(...batches), slowest: Math.max(...batches) });
  })().catch((error) => done({ error: String(error) }));`;

async function roundTrip(app) {
  const result = await app.driver.executeAsyncScript(ROUND_TRIPS, CALLS, BATCH);
  if (result.error) throw new Error(`bridge: ${result.error}`);
  return result;
}

const INVOKE = `const [cmd, args, done] = arguments;
  window.webkit.messageHandlers.invoke.postMessage({ cmd, args }).then((reply) => done(String(reply)), (error) => done(String(error)));`;

async function command(app, cmd, args) {
  const reply = await app.driver.executeAsyncScript(INVOKE, cmd, args);
  if (!reply.startsWith('{"ok"')) throw new Error(`${cmd}: ${reply.slice(0, 300)}`);
}

// KORVEL_BENCH_APP_ENV="NAME=value NAME=value" starts the app with these set as well, to
// compare other rendering settings with the program's own choice.
function extraEnvironment() {
  const pairs = (process.env.KORVEL_BENCH_APP_ENV ?? '').split(/\s+/).filter(Boolean);
  return Object.fromEntries(pairs.map((pair) => [pair.slice(0, pair.indexOf('=')), pair.slice(pair.indexOf('=') + 1)]));
}

const korvelPid = (app) => processTree(app.driverProcess.pid).find(({ name }) => name === 'korvel')?.pid;

const loginShown = (app) => () =>
  app.run("return [...document.querySelectorAll('h1')].some((h) => h.textContent.trim() === 'خوش آمدید');");

// The list screens, each opened from the dashboard and left by its back button.
const screens = [
  { name: 'sales', open: (app) => openDashboardCard(app, 'مدیریت فروشات') },
  { name: 'products', open: (app) => openDashboardCard(app, 'مدیریت اجناس'), pausedToo: true },
  {
    name: 'accounts',
    open: async (app) => {
      await openDashboardCard(app, 'تنظیمات شرکت');
      await app.press('مدیریت حسابها');
      await app.button('ثبت حساب جدید');
    },
  },
];

async function listScreens(app, group) {
  const measured = [];
  for (const screen of screens) {
    await screen.open(app);
    await app.button(BACK);
    const cpu = await idleCpu(app, group);
    const animations = await countAnimations(app);
    measured.push({ name: screen.name, cpu, animations });
    if (screen.pausedToo) {
      await app.run('document.getAnimations().forEach((a) => a.pause());');
      measured.push({ name: `${screen.name}, its animations paused`, cpu: await cpuOver(watched(app, group), SAMPLE_MS, delay), animations });
    }
    await app.press(BACK);
    await app.text(dashboard.sections);
  }
  return measured;
}

// Each case: `ready` brings the window to where the action starts, three seconds of rest
// follow, then `act` is measured; `after` leaves for the next case.
const toDashboard = async (app) => {
  await app.press(BACK);
  await app.text(dashboard.sections);
};
const pointerAt = (app, x, y) => app.driver.actions().move({ x, y, origin: 'viewport' }).perform();
const settlingCases = [
  {
    name: 'the dashboard opens (sign-in)',
    ready: async (app) => {
      await logout(app);
      await app.type(login.username, ACCOUNT.username);
      await app.type(login.password, ACCOUNT.password);
    },
    act: (app) => app.press(login.submit),
  },
  { name: `the sales page opens (${SALES} sales)`, act: (app) => openDashboardCard(app, 'مدیریت فروشات') },
  {
    name: 'the sale form dialog opens',
    act: (app) => app.press('ثبت فروش جدید'),
    after: async (app) => {
      await app.press('لغو');
      await toDashboard(app);
    },
  },
  { name: 'the products page opens', act: (app) => openDashboardCard(app, 'مدیریت اجناس'), after: toDashboard },
  { name: 'the users page opens', act: (app) => openDashboardCard(app, 'مدیریت کاربران'), after: toDashboard },
  {
    name: 'a one-pixel scroll on the dashboard',
    ready: (app) => app.run('window.scrollTo(0, 0);'),
    act: (app) => app.run('window.scrollBy(0, 1);'),
  },
  {
    name: 'a pointer move on the dashboard',
    ready: (app) => pointerAt(app, 3, 200),
    act: (app) => pointerAt(app, 4, 201),
  },
];

// The window's own scroll bar where the page draws it (an overlay bar of the engine takes no
// width), and whether the dashboard's five figures still share one row beside it.
const rootBar = (app) =>
  app.run(`const grid = document.querySelector('main > div.grid');
           const tops = new Set([...grid.children].map((c) => Math.round(c.getBoundingClientRect().top)));
           return { width: innerWidth, bar: innerWidth - document.documentElement.clientWidth, rows: tops.size };`);

function printRootBar({ width, bar, rows }) {
  console.log(`\nthe dashboard at ${width} px: the window's own scroll bar takes ${bar} px; the five figures stand in ${rows} row(s)   (goal: a bar, one row)`);
}

async function settling(app, group) {
  const measured = [];
  for (const step of settlingCases) {
    await step.ready?.(app);
    await delay(SETTLE_MS);
    const curve = await secondBySecond(watched(app, group), () => step.act(app), { span: SETTLE_SPAN_S, delay });
    measured.push({ name: step.name, curve });
    await step.after?.(app);
  }
  return measured;
}

function printSettlings(measured) {
  console.log(`\nfrom the action on, second by second over ${SETTLE_SPAN_S} s (% of one core), and the core-seconds until three seconds in a row stay under 2 %`);
  console.log('  (goal: under 2 % from 1.5 s on, at most 2 core-seconds to still)');
  for (const { name, curve } of measured) printSettling(name, curve);
}

async function settlingOnly() {
  const group = await openGroup('bench-idle');
  try {
    const app = await group.launch({ env: extraEnvironment() });
    await waitForLogin(app, FIRST_START);
    await register(app, ACCOUNT);
    const bar = await rootBar(app);
    for (const step of salesSeed(new Date().getFullYear(), SALES)) await command(app, 'db_execute', step);
    const measured = await settling(app, group);
    await group.quit();
    printRootBar(bar);
    printSettlings(measured);
  } finally {
    await group.close();
  }
}

async function freezes(app) {
  const year = new Date().getFullYear();
  const runs = [{ what: 'SELECT SLEEP(1)', cmd: 'db_query', args: { sql: 'SELECT SLEEP(1)', params: [] } }];
  for (const [n, args] of yearSalesReport(year).entries())
    runs.push({ what: `year's sales report, ${n === 0 ? 'sales' : 'lines'}`, cmd: 'db_query', args });
  runs.push({ what: 'backup', cmd: 'backup_database', args: {} });
  const answers = [];
  for (const run of runs) answers.push({ ...run, ...(await longestAnswer(app, run.cmd, run.args)) });
  return answers;
}

async function timedStart(group) {
  const asked = Date.now();
  const app = await group.launch({ env: extraEnvironment() });
  const since = startedAt(korvelPid(app));
  return { app, asked, since };
}

async function main() {
  const group = await openGroup('bench-idle');
  try {
    const first = await timedStart(group);
    let app = first.app;
    await waitForLogin(app, FIRST_START);
    const firstStart = Date.now() - first.asked;

    const loginCpu = await idleCpu(app, group);
    const loginTrip = await roundTrip(app);
    await register(app, ACCOUNT);
    const bar = await rootBar(app);
    const dashboardCpu = await idleCpu(app, group);
    const memory = memoryOf(watched(app, group).filter(({ name }) => !name.startsWith('Xvfb')));
    const dashboardTrip = await roundTrip(app);
    for (const step of salesSeed(new Date().getFullYear(), SALES)) await command(app, 'db_execute', step);
    const lists = await listScreens(app, group);
    const settled = await settling(app, group);
    const answers = await freezes(app);
    await group.quit();

    const second = await timedStart(group);
    app = second.app;
    const start = await startTimes(app, loginShown(app), second.since);
    const secondLoginCpu = await cpuOver(watched(app, group), SAMPLE_MS, delay);
    await group.quit();

    const floor = await bareWebKitPage(group, { settleMs: SETTLE_MS, sampleMs: SAMPLE_MS, delay, env: { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' } });

    const extra = process.env.KORVEL_BENCH_APP_ENV;
    console.log(`first start (sets the server up) to the login screen: ${firstStart} ms${extra ? ` (with ${extra})` : ''}`);
    const after = `${SETTLE_MS / 1000} s after it opened, over ${SAMPLE_MS / 1000} s`;
    printCpu(`login screen, ${after}`, loginCpu);
    printCpu(`dashboard, ${after}`, dashboardCpu);
    const listTotals = {};
    for (const list of lists) {
      const { all, forever, running } = list.animations;
      const title = `${list.name} page with ${SALES} sales, ${after}; ${all} animations, ${forever} forever, ${running} running at the end`;
      listTotals[list.name] = printCpu(title, list.cpu);
    }
    const paused = listTotals['products, its animations paused'];
    if (paused > 0) console.log(`  products page against itself paused: ${(listTotals.products / paused).toFixed(2)}×   (goal <= 1.2×)`);
    printCpu(`login screen after the second start, from the moment it stood still, over ${SAMPLE_MS / 1000} s`, secondLoginCpu, '<= 0.1 %');
    printCpu(`floor: a static page in WebKitGTK's own browser, ${after}`, floor.cpu);

    printRootBar(bar);
    printSettlings(settled);

    const ours = printMemory('memory on the dashboard', memory);
    const floorMemory = printMemory('memory of the floor', floor.memory);
    console.log(`  dashboard against the floor: ${(ours.pss / floorMemory.pss).toFixed(2)}× PSS   (goal <= 1.1×)`);

    console.log(`\nbridge round trip, db_is_open, ${CALLS} in a row (goal <= 0.3 ms)`);
    for (const [title, trip] of [['login screen', loginTrip], ['dashboard', dashboardTrip]])
      console.log(`  ${title.padEnd(14)} mean ${trip.mean.toFixed(3)} ms, batches of ${BATCH} from ${trip.fastest.toFixed(3)} to ${trip.slowest.toFixed(3)} ms`);

    console.log(`\nlongest answer of the window while a command runs (goal <= 50 ms), ${SALES} sales`);
    for (const answer of answers) {
      const failed = answer.error ? `  (failed: ${answer.error})` : '';
      console.log(`  ${answer.what.padEnd(30)} took ${ms(answer.took)}; longest frame gap ${ms(answer.frameGap)}, timer gap ${ms(answer.timerGap)}${failed}`);
    }

    console.log(`\nsecond start (server set up), from the app process's start (${start.frames} screenshots)`);
    console.log(`  first paint                ${ms(start.firstPaint)}`);
    console.log(`  login screen looks final   ${ms(start.final)}   (goal <= 1000 ms)`);
    console.log(`  login screen stands still  ${ms(start.still)}   (goal <= 1300 ms)`);
    const ownLogin = secondLoginCpu.filter(isOwn).reduce((sum, row) => sum + (Number.isFinite(row.percent) ? row.percent : 0), 0);
    console.log(`  idle at the login screen   ${ownLogin.toFixed(2)} %`);
  } finally {
    await group.close();
  }
}

await (ONLY_SETTLING ? settlingOnly() : main());
