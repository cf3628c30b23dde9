import { afterEach, describe, expect, it, vi } from 'vitest';
import { checkForUpdates, checkForUpdatesOnStartup, installUpdate } from './update';

type Handler = (cmd: string, args: Record<string, unknown>) => unknown;

function bridge(handler: Handler) {
  const win: Record<string, unknown> = {
    webkit: { messageHandlers: { invoke: { postMessage: async ({ cmd, args }: { cmd: string; args: Record<string, unknown> }) => handler(cmd, args) } } },
  };
  vi.stubGlobal('window', win);
  return win as { __korvelChannel?: (channel: number, message: unknown) => void };
}

const release = { rid: 4, currentVersion: '20.0.2', version: '20.1.0', date: '2026-01-01', body: 'notes', rawJson: {} };

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('update check', () => {
  it.each([
    ['a newer release', { ok: release }, { available: true, version: '20.1.0', date: '2026-01-01', body: 'notes' }, 0],
    ['none', { ok: null }, { available: false }, 0],
    ['an unreachable feed', { err: 'Could not fetch a valid release JSON from the remote' }, null, 0],
    ['another failure', { err: 'signature mismatch' }, null, 1],
  ])('%s', async (_, answer, result, errorLines) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    bridge(() => answer);
    await expect(checkForUpdates()).resolves.toEqual(result);
    expect(error).toHaveBeenCalledTimes(errorLines);
    await expect(checkForUpdatesOnStartup()).resolves.toBeUndefined();
  });
});

describe('install', () => {
  it('fails with "No update available" when the release has gone', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    bridge(() => ({ ok: null }));
    await expect(installUpdate()).rejects.toThrow('No update available');
  });

  it('passes the release handle and logs the download events of its channel', async () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => undefined);
    const sent: Record<string, unknown>[] = [];
    const win = bridge((cmd, args) => {
      if (cmd === 'plugin:updater|check') return { ok: release };
      sent.push(args);
      const channel = args.onEvent as number;
      win.__korvelChannel?.(channel, { event: 'Started', data: { contentLength: 10 } });
      win.__korvelChannel?.(channel, { event: 'Progress', data: { chunkLength: null } });
      win.__korvelChannel?.(channel, { event: 'Progress', data: { chunkLength: 7 } });
      win.__korvelChannel?.(channel, { event: 'Finished' });
      return { ok: null };
    });
    await installUpdate();
    expect(sent).toEqual([{ rid: 4, onEvent: expect.any(Number) }]);
    expect(log.mock.calls.map((c) => c.join(' '))).toEqual([
      'Update download started',
      'Download progress: 0 bytes',
      'Download progress: 7 bytes',
      'Update downloaded and installed',
    ]);
  });
});
