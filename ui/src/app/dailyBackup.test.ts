import { afterEach, describe, expect, it, vi } from 'vitest';
import { runDailyBackup, startDailyBackupTimers } from './dailyBackup';
import { fakeBridge, type Call } from '../commands/testBridge';

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('daily backup folder', () => {
  it.each([
    ['a stored folder, trimmed', { ok: { name: 'n', auto_backup_dir: ' /srv/backups ' } }, '/srv/backups'],
    ['only blanks', { ok: { name: 'n', auto_backup_dir: '   ' } }, null],
    ['no folder', { ok: { name: 'n', auto_backup_dir: null } }, null],
    ['settings that cannot be read', { err: 'No database is currently open' }, null],
  ])('%s', async (_, settings, customDir) => {
    const calls = fakeBridge((call) =>
      call.cmd === 'get_company_settings' ? settings : { err: 'Failed to run mysqldump: x' },
    );
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await runDailyBackup();
    expect(calls.map((c) => c.cmd)).toEqual(['get_company_settings', 'create_daily_backup']);
    expect(calls[1].args).toEqual({ customDir });
    expect(console.error).toHaveBeenCalledWith('Daily backup failed:', 'Failed to run mysqldump: x');
  });
});

describe('daily backup timers', () => {
  const backups = (calls: Call[]) => calls.filter((c) => c.cmd === 'create_daily_backup').length;

  it.each([
    ['stopped within the first minute', 59_999, 86_400_000, 0],
    ['60 s after login, then 24 h after login', 86_400_000, 0, 2],
  ])('%s', async (_, beforeStop, afterStop, count) => {
    vi.useFakeTimers();
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    const calls = fakeBridge((call) => ({ ok: call.cmd === 'get_company_settings' ? { name: 'n' } : '/b.sql' }));
    const stop = startDailyBackupTimers();
    await vi.advanceTimersByTimeAsync(beforeStop);
    stop();
    await vi.advanceTimersByTimeAsync(afterStop);
    expect(backups(calls)).toBe(count);
  });
});
