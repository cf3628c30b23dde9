import { afterEach, describe, expect, it, vi } from 'vitest';
import { runDailyBackup } from './dailyBackup';

type Call = { cmd: string; args: Record<string, unknown> };

afterEach(() => {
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
    const calls: Call[] = [];
    vi.stubGlobal('window', {
      webkit: {
        messageHandlers: {
          invoke: {
            postMessage: async (call: Call) => {
              calls.push(call);
              return call.cmd === 'get_company_settings' ? settings : { err: 'Failed to run mysqldump: x' };
            },
          },
        },
      },
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await runDailyBackup();
    expect(calls.map((c) => c.cmd)).toEqual(['get_company_settings', 'create_daily_backup']);
    expect(calls[1].args).toEqual({ customDir });
    expect(console.error).toHaveBeenCalledWith('Daily backup failed:', 'Failed to run mysqldump: x');
  });
});
