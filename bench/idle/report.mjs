// The bench's printout: one table per measurement, the app's own processes summed.
import { isOwn } from './procfs.mjs';

const pad = (text, width) => String(text).padEnd(width);
const figure = (value, digits, width) => (Number.isFinite(value) ? value.toFixed(digits) : '—').padStart(width);

export function printCpu(title, rows, goal = '< 2 %') {
  console.log(`\n${title} (% of one core)`);
  let total = 0;
  for (const row of rows) {
    if (isOwn(row) && Number.isFinite(row.percent)) total += row.percent;
    console.log(`  ${pad(row.name, 18)} pid ${pad(row.pid, 8)} ${figure(row.percent, 2, 7)} %`);
  }
  console.log(`  ${pad('app, web and network', 31)} ${figure(total, 2, 7)} %   (goal ${goal})`);
  return total;
}

export function printMemory(title, rows) {
  console.log(`\n${title} (PSS / USS)`);
  const total = { pss: 0, uss: 0 };
  for (const row of rows) {
    if (isOwn(row)) {
      total.pss += row.pss;
      total.uss += row.uss;
    }
    console.log(`  ${pad(row.name, 18)} pid ${pad(row.pid, 8)} ${figure(row.pss / 1024, 1, 7)} MB / ${figure(row.uss / 1024, 1, 7)} MB`);
  }
  console.log(`  ${pad('app, web and network', 31)} ${figure(total.pss / 1024, 1, 7)} MB / ${figure(total.uss / 1024, 1, 7)} MB`);
  return total;
}

export const ms = (value) => `${figure(value, 0, 6)} ms`;
