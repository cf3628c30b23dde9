// What the kernel says of a process: its CPU time, its memory, its name and its start.
import { readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { descendantsOf } from '../../tests/e2e/lib/processes.js';

export const TICKS_PER_SECOND = Number(spawnSync('getconf', ['CLK_TCK']).stdout.toString().trim()) || 100;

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

// PSS and USS (private clean and dirty pages) in KiB.
function memoryKiB(pid) {
  const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(text)?.[1] ?? 0);
  return { pss: field('Pss'), uss: field('Private_Clean') + field('Private_Dirty') };
}

function safely(read, pid) {
  try {
    return read(pid);
  } catch {
    return undefined;
  }
}

// When the process began, as milliseconds of the epoch.
export function startedAt(pid) {
  const uptime = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]);
  const began = Number(statFields(pid)[19]) / TICKS_PER_SECOND;
  return Date.now() - (uptime - began) * 1000;
}

// Every process under `root` (and `root` itself when asked), by pid, with a readable name.
export function processTree(root, { withRoot = false } = {}) {
  const found = [];
  for (const pid of [...(withRoot ? [root] : []), ...descendantsOf(root)]) {
    const name = safely(processName, pid);
    if (name !== undefined) found.push({ pid, name });
  }
  return found;
}

// MariaDB is the books' server, not the window: it is shown apart and left out of the sums.
export const isOwn = ({ name }) => name !== 'mariadbd' && !name.startsWith('Xvfb');

// CPU of each process as a share of one core over `ms`.
export async function cpuOver(processes, ms, delay) {
  const before = processes.map(({ pid }) => safely(cpuTicks, pid));
  const start = process.hrtime.bigint();
  await delay(ms);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  return processes.map((entry, n) => {
    const after = safely(cpuTicks, entry.pid);
    const used = after === undefined || before[n] === undefined ? NaN : (after - before[n]) / TICKS_PER_SECOND;
    return { ...entry, percent: (100 * used) / seconds };
  });
}

// CPU seconds each process has used so far (undefined for one that is gone).
export const cpuSecondsOf = (processes) =>
  processes.map(({ pid }) => {
    const ticks = safely(cpuTicks, pid);
    return ticks === undefined ? undefined : ticks / TICKS_PER_SECOND;
  });

export function memoryOf(processes) {
  return processes.map((entry) => ({ ...entry, ...(safely(memoryKiB, entry.pid) ?? { pss: 0, uss: 0 }) }));
}
