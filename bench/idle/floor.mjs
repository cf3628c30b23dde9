// The floor: WebKitGTK's own small browser showing a static page, in the same virtual
// display and painted the same way, measured like the app.
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startLogged, stopTree } from '../../tests/e2e/lib/processes.js';
import { cpuOver, memoryOf, processTree } from './procfs.mjs';

const BROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export async function bareWebKitPage(group, { settleMs, sampleMs, delay, env }) {
  const folder = mkdtempSync(join(tmpdir(), 'korvel-bench-floor-'));
  const page = join(folder, 'floor.html');
  writeFileSync(page, '<!doctype html><meta charset="utf-8"><title>floor</title><p>A static page.</p>');
  const browser = startLogged(BROWSER, [`file://${page}`], {
    env: group.environment(env),
    cwd: folder,
    log: join(group.out, 'floor.log'),
  });
  try {
    await delay(settleMs);
    const processes = processTree(browser.pid, { withRoot: true });
    const cpu = await cpuOver(processes, sampleMs, delay);
    return { cpu, memory: memoryOf(processes) };
  } finally {
    await stopTree(browser);
  }
}
