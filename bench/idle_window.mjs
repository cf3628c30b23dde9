#!/usr/bin/env node
// What the window costs when nobody uses it, run by hand (never by `make test`):
//
//   KORVEL_APP=build/src/korvel node bench/idle_window.mjs
//
// Starts the real app under a virtual display through the end-to-end WebDriver harness and
// prints, in one run: the CPU each of the app's processes uses while the login screen and
// the dashboard stand idle, their memory (PSS) on the dashboard, the round trip of a trivial
// command through the bridge on both screens and on an empty page of the same web view (the
// floor), and how long a second start (server already set up) takes to the login screen.
// The app's own server listens on the end-to-end port, so the run takes the end-to-end lock.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { setTimeout as delay } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { FIRST_START, register, waitForLogin } from '../tests/e2e/lib/flows.js';
import { openGroup } from '../tests/e2e/lib/harness.js';
import { descendantsOf } from '../tests/e2e/lib/processes.js';

const LOCK = '/tmp/korvel-e2e-port-3306.lock';
// A screen has settled once its entrance animations are over; the goal is measured after
// three more seconds, over a window long enough for a few timer ticks to show.
const SETTLE_MS = 3000;
const SAMPLE_MS = 5000;
const CALLS = 400;
const TICKS_PER_SECOND = Number(spawnSync('getconf', ['CLK_TCK']).stdout.toString().trim()) || 100;

if (!process.env.KORVEL_BENCH_LOCKED) {
  const self = fileURLToPath(import.meta.url);
  const run = spawnSync('flock', [LOCK, process.execPath, self, ...process.argv.slice(2)], {
    stdio: 'inherit',
    env: { ...process.env, KORVEL_BENCH_LOCKED: '1' },
  });
  process.exit(run.status ?? 1);
}

function statFields(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

function cpuTicks(pid) {
  const fields = statFields(pid);
  return Number(fields[11]) + Number(fields[12]);
}

function processName(pid) {
  return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
}

function pssKiB(pid) {
  const match = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
  return match ? Number(match[1]) : 0;
}

// The app's processes: everything the driver started, by pid, with a readable name.
function appProcesses(app) {
  const found = [];
  for (const pid of descendantsOf(app.driverProcess.pid)) {
    try {
      found.push({ pid, name: processName(pid) });
    } catch {
      // ended meanwhile
    }
  }
  return found;
}

function safely(read, pid) {
  try {
    return read(pid);
  } catch {
    return undefined;
  }
}

// CPU of each process (and of the virtual display, which draws what the app sends it) as a
// share of one core, over SAMPLE_MS.
async function idleCpu(app, group) {
  await delay(SETTLE_MS);
  const watched = [...appProcesses(app), { pid: group.display.child.pid, name: 'Xvfb (display)' }];
  const before = watched.map(({ pid }) => safely(cpuTicks, pid));
  const start = process.hrtime.bigint();
  await delay(SAMPLE_MS);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  return watched.map((entry, n) => {
    const after = safely(cpuTicks, entry.pid);
    const used = after === undefined || before[n] === undefined ? NaN : (after - before[n]) / TICKS_PER_SECOND;
    return { ...entry, percent: (100 * used) / seconds };
  });
}

// CALLS round trips of db_is_open one after another from the page. The page's clock is
// coarse (a millisecond), so the calls are timed in batches: milliseconds per call, the
// mean over all batches and the fastest and slowest batch.
const BATCH = 40;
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
    done({
      mean: batches.reduce((a, b) => a + b, 0) / batches.length,
      fastest: Math.min(...batches),
      slowest: Math.max(...batches),
    });
  })().catch((error) => done({ error: String(error) }));`;

async function roundTrip(app) {
  const result = await app.driver.executeAsyncScript(ROUND_TRIPS, CALLS, BATCH);
  if (result.error) throw new Error(`bridge: ${result.error}`);
  return result;
}

// The same web view and origin with nothing in the document: what the bridge costs alone.
async function emptyPage(app) {
  await app.run("document.open(); document.write('<!doctype html><title>floor</title>'); document.close();");
  await delay(500);
}

// KORVEL_BENCH_APP_ENV="NAME=value NAME=value" starts the app with these set as well, to
// compare other rendering settings with the program's own choice.
function extraEnvironment() {
  const pairs = (process.env.KORVEL_BENCH_APP_ENV ?? '').split(/\s+/).filter(Boolean);
  return Object.fromEntries(pairs.map((pair) => [pair.slice(0, pair.indexOf('=')), pair.slice(pair.indexOf('=') + 1)]));
}

const ms = (value) => `${value.toFixed(3)} ms`;

function printCpu(title, rows) {
  console.log(`\n${title} (idle ${SETTLE_MS / 1000} s after it settled, over ${SAMPLE_MS / 1000} s; % of one core)`);
  let total = 0;
  for (const row of rows) {
    const app = !row.name.startsWith('Xvfb');
    if (app && Number.isFinite(row.percent)) total += row.percent;
    console.log(`  ${row.name.padEnd(18)} pid ${String(row.pid).padEnd(8)} ${row.percent.toFixed(2).padStart(7)} %`);
  }
  console.log(`  ${'app, all processes'.padEnd(27)} ${total.toFixed(2).padStart(7)} %   (goal < 2 %)`);
}

function printRoundTrip(title, result) {
  console.log(`  ${title.padEnd(30)} mean ${ms(result.mean)}  batches of ${BATCH} from ${ms(result.fastest)} to ${ms(result.slowest)}`);
}

// Start to the login screen: from asking the driver for a session, and from the moment the
// app's own process began (which leaves out the driver's start).
async function timedStart(group) {
  const asked = Date.now();
  const app = await group.launch({ env: extraEnvironment() });
  await waitForLogin(app, FIRST_START);
  const shown = Date.now();
  const uptime = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]);
  const korvel = appProcesses(app).find(({ name }) => name === 'korvel');
  const began = korvel ? Number(statFields(korvel.pid)[19]) / TICKS_PER_SECOND : NaN;
  const sinceProcess = (uptime - began) * 1000 - (Date.now() - shown);
  return { app, fromSession: shown - asked, fromProcess: sinceProcess };
}

async function main() {
  const group = await openGroup('bench-idle');
  try {
    const first = await timedStart(group);
    let app = first.app;
    const extra = process.env.KORVEL_BENCH_APP_ENV;
    console.log(`first start (sets the server up) to the login screen: ${first.fromSession} ms${extra ? ` (with ${extra})` : ''}`);

    const loginCpu = await idleCpu(app, group);
    const loginTrip = await roundTrip(app);
    await register(app, { username: 'bench', email: 'bench@example.com', password: 'bench-pass' });
    const dashboardCpu = await idleCpu(app, group);
    const memory = appProcesses(app).map((entry) => ({ ...entry, pss: safely(pssKiB, entry.pid) ?? 0 }));
    const dashboardTrip = await roundTrip(app);
    await emptyPage(app);
    const floorCpu = await idleCpu(app, group);
    const floorTrip = await roundTrip(app);
    await group.quit();

    const second = await timedStart(group);
    app = second.app;
    await group.quit();

    printCpu('login screen', loginCpu);
    printCpu('dashboard', dashboardCpu);
    printCpu('empty page in the same view', floorCpu);
    console.log('\nmemory on the dashboard (PSS)');
    let ours = 0;
    for (const row of memory) {
      if (row.name !== 'mariadbd') ours += row.pss;
      console.log(`  ${row.name.padEnd(18)} pid ${String(row.pid).padEnd(8)} ${(row.pss / 1024).toFixed(1).padStart(7)} MB`);
    }
    console.log(`  ${'app, web and network'.padEnd(27)} ${(ours / 1024).toFixed(1).padStart(7)} MB   (goal <= 250 MB)`);
    console.log(`\nbridge round trip, db_is_open, ${CALLS} in a row (goal <= 0.3 ms)`);
    printRoundTrip('login screen', loginTrip);
    printRoundTrip('dashboard', dashboardTrip);
    printRoundTrip('empty page (floor)', floorTrip);
    console.log('\nsecond start (server set up) to the login screen (goal <= 1.5 s)');
    console.log(`  from the session request        ${second.fromSession} ms`);
    console.log(`  from the app process's start    ${Math.round(second.fromProcess)} ms`);
  } finally {
    await group.close();
  }
}

await main();
