// @vitest-environment jsdom
// The credential poll and the SDK loader: when the local server is asked, what reaches
// local storage, and how the SDK's script element is made.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fetchAiCredentials } from './aiCredentials';
import { isAiSdkReady, loadAiSdk } from './aiSdk';
import { startAiCredentialPolling } from './credentialPolling';

type Reply = { status: number; body: unknown } | 'down';

let replies: Reply[];
let requests: string[];

beforeEach(() => {
  localStorage.clear();
  requests = [];
  replies = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init?: RequestInit) => {
      requests.push(url);
      expect(init).toBeUndefined();
      const reply = replies.shift() ?? { status: 404, body: { error: 'No credentials found' } };
      if (reply === 'down') throw new TypeError('Load failed');
      return new Response(JSON.stringify(reply.body), { status: reply.status });
    }),
  );
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  delete (window as { puter?: unknown }).puter;
  delete (window as { __KORVEL_AI_SDK_URL__?: string }).__KORVEL_AI_SDK_URL__;
  document.body.innerHTML = '';
});

describe('fetchAiCredentials', () => {
  it.each([
    [{ status: 200, body: { app_id: 'id', auth_token: 'tok' } }, true, 'id', 'tok'],
    [{ status: 200, body: { app_id: 'id', auth_token: '' } }, false, null, null],
    [{ status: 200, body: { app_id: 'id' } }, false, null, null],
    [{ status: 200, body: 'not an object' }, false, null, null],
    [{ status: 500, body: { app_id: 'id', auth_token: 'tok' } }, false, null, null],
    ['down' as const, false, null, null],
  ])('%j answers %s', async (reply, stored, appId, token) => {
    replies = [reply];
    await expect(fetchAiCredentials()).resolves.toBe(stored);
    expect(requests).toEqual(['http://127.0.0.1:5021/api/get-credentials']);
    expect(localStorage.getItem('puter.app.id')).toBe(appId);
    expect(localStorage.getItem('puter.auth.token')).toBe(token);
  });
});

describe('startAiCredentialPolling', () => {
  it('asks at once and every interval while a key is missing, then stops asking', async () => {
    vi.useFakeTimers();
    const stop = startAiCredentialPolling();
    await vi.advanceTimersByTimeAsync(0);
    expect(requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(4999);
    expect(requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(requests).toHaveLength(2);

    localStorage.setItem('puter.app.id', 'only-the-id');
    replies = [{ status: 200, body: { app_id: 'new-id', auth_token: 'new-token' } }];
    await vi.advanceTimersByTimeAsync(5000);
    expect(requests).toHaveLength(3);
    expect(localStorage.getItem('puter.app.id')).toBe('new-id');
    expect(localStorage.getItem('puter.auth.token')).toBe('new-token');

    await vi.advanceTimersByTimeAsync(20000);
    expect(requests).toHaveLength(3);
    stop();
    localStorage.clear();
    await vi.advanceTimersByTimeAsync(20000);
    expect(requests).toHaveLength(3);
  });
});

describe('loadAiSdk', () => {
  const sdkScripts = () => Array.from(document.querySelectorAll('script')).map((s) => s.getAttribute('src'));

  it('uses the SDK that is already there and stores the given values', async () => {
    (window as { puter?: unknown }).puter = { ai: { chat: () => 'hi' } };
    localStorage.setItem('korvel_puter_app_id', 'old');
    localStorage.setItem('korvel_puter_auth_token', 'old');
    await expect(loadAiSdk('id', 'tok')).resolves.toBe(true);
    expect(sdkScripts()).toEqual([]);
    expect(localStorage.getItem('puter.app.id')).toBe('id');
    expect(localStorage.getItem('korvel_puter_app_id')).toBeNull();
    expect(localStorage.getItem('korvel_puter_auth_token')).toBeNull();
  });

  it('adds one script with the credentials form-encoded, replacing an earlier one', async () => {
    (window as { __KORVEL_AI_SDK_URL__?: string }).__KORVEL_AI_SDK_URL__ = 'http://127.0.0.1:9/v2/';
    const first = loadAiSdk('a', 'b');
    const second = loadAiSdk('my app', 'x&y=z');
    expect(sdkScripts()).toEqual(['http://127.0.0.1:9/v2/?appId=my+app&authToken=x%26y%3Dz']);
    const script = document.querySelector('script') as HTMLScriptElement;
    expect(script.async).toBe(true);
    (window as { puter?: unknown }).puter = { ai: { chat: () => 'hi' } };
    script.dispatchEvent(new Event('load'));
    await expect(second).resolves.toBe(true);
    expect(isAiSdkReady()).toBe(true);
    expect(localStorage.getItem('puter.auth.token')).toBe('x&y=z');
    void first;
  });

  it('answers false when the script fails or brings no chat function', async () => {
    const failing = loadAiSdk('a', 'b');
    document.querySelector('script')?.dispatchEvent(new Event('error'));
    await expect(failing).resolves.toBe(false);
    const empty = loadAiSdk('a', 'b');
    document.querySelector('script')?.dispatchEvent(new Event('load'));
    await expect(empty).resolves.toBe(false);
    expect(localStorage.getItem('puter.app.id')).toBeNull();
    expect(sdkScripts()).toEqual(['https://js.puter.com/v2/?appId=a&authToken=b']);
  });
});
