// What one action costs until the window is still again: the CPU of the app's processes in
// each second from the action on, and the core-seconds spent before three seconds in a row
// stay under 2 % (one quiet second between two busy ones is not still).
import { cpuSecondsOf, isOwn } from './procfs.mjs';

export const STILL_PERCENT = 2;
export const STILL_SECONDS = 3;

const seconds = (from, to) => Number(to - from) / 1e9;

// Starts `action` and, while it runs and after, reads the processes' CPU once a second for
// `span` seconds. Answers the app's share of one core in each second and the display's.
export async function secondBySecond(processes, action, { span = 10, delay }) {
  const own = processes.filter(isOwn);
  const display = processes.filter(({ name }) => name.startsWith('Xvfb'));
  const readAll = () => ({ own: cpuSecondsOf(own), display: cpuSecondsOf(display), at: process.hrtime.bigint() });
  const used = (before, after) =>
    after.reduce((sum, value, n) => sum + (value === undefined || before[n] === undefined ? 0 : value - before[n]), 0);

  const start = readAll();
  let failure;
  const acting = Promise.resolve()
    .then(action)
    .catch((error) => {
      failure = error;
    });
  const app = [];
  const xvfb = [];
  let last = start;
  for (let second = 1; second <= span; second += 1) {
    const wait = second * 1000 - seconds(start.at, process.hrtime.bigint()) * 1000;
    if (wait > 0) await delay(wait);
    const now = readAll();
    const length = seconds(last.at, now.at);
    app.push((100 * used(last.own, now.own)) / length);
    xvfb.push((100 * used(last.display, now.display)) / length);
    last = now;
  }
  await acting;
  if (failure) throw failure;
  return { app, xvfb };
}

// The core-seconds from the action until the first of STILL_SECONDS seconds in a row under
// STILL_PERCENT, and that second; `still` is undefined when the window never came to rest.
export function untilStill(percents) {
  const coreSeconds = (end) => percents.slice(0, end).reduce((sum, p) => sum + p / 100, 0);
  for (let first = 0; first + STILL_SECONDS <= percents.length; first += 1) {
    if (percents.slice(first, first + STILL_SECONDS).every((p) => p < STILL_PERCENT)) return { still: first, coreSeconds: coreSeconds(first) };
  }
  return { still: undefined, coreSeconds: coreSeconds(percents.length) };
}

export function printSettling(title, { app, xvfb }) {
  const { still, coreSeconds } = untilStill(app);
  const row = (values) => values.map((p) => p.toFixed(0).padStart(5)).join('');
  const stillText = still === undefined ? `not still within ${app.length} s` : `still from ${still} s`;
  // The busiest second that starts 2 s or later after the action.
  const late = Math.max(...app.slice(2), 0);
  console.log(`  ${title.padEnd(40)} ${coreSeconds.toFixed(2).padStart(6)} core-s, ${stillText}; highest from 2 s ${late.toFixed(1)} %`);
  console.log(`    app  %${row(app)}`);
  console.log(`    Xvfb %${row(xvfb)}`);
  return { still, coreSeconds, late };
}
