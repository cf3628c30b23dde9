// Waiting on conditions: the suite never sleeps for a fixed time to let something happen.
import { setTimeout as delay } from 'node:timers/promises';

// Polls `check` until it gives a truthy value and returns that value; fails with `what`
// after `timeout` ms. A check that throws counts as not yet.
export async function waitFor(check, { timeout = 20000, interval = 100, what = 'a condition' } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) {
      const why = last ? ` (last error: ${last.message ?? last})` : '';
      throw new Error(`timed out after ${timeout} ms waiting for ${what}${why}`);
    }
    await delay(interval);
  }
}
