// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { act } from 'react';

vi.mock('./sounds', () => ({ playClickSound: vi.fn(), playNotificationSound: vi.fn() }));
import AppRoot from './AppRoot';
import AppToaster from './AppToaster';
// Loaded ahead, so that the lazy dashboard opens within the test's fake time.
import './dashboard/Dashboard';

type Answer = { ok: unknown } | { err: string };
let answers: Record<string, Answer>;
let calls: string[];
let sent: { cmd: string; args: Record<string, unknown> }[];
let root: Root;
let host: HTMLDivElement;

function setSystemDark(dark: boolean) {
  // The animations also ask for the motion preference and listen for its changes.
  window.matchMedia = ((query: string) => ({
    matches: dark && query === '(prefers-color-scheme: dark)',
    addEventListener: () => {},
    removeEventListener: () => {},
  })) as never;
}

async function mount() {
  host = document.createElement('div');
  document.body.appendChild(host);
  root = createRoot(host);
  await act(async () => root.render([createElement(AppRoot, { key: 'root' }), createElement(AppToaster, { key: 'toasts' })]));
  await settle();
}

/** Lets the chain of command calls settle. */
async function settle() {
  for (let i = 0; i < 10; i++) await act(async () => await Promise.resolve());
}

async function type(input: HTMLInputElement, value: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  await act(async () => {
    setter.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

async function press(text: string) {
  const button = Array.from(document.querySelectorAll('button')).find((b) => b.textContent?.includes(text))!;
  await act(async () => button.click());
  await settle();
}

beforeEach(() => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  calls = [];
  sent = [];
  answers = {
    'plugin:updater|check': { ok: null },
    'plugin:app|version': { ok: '20.0.2' },
    get_env_config: { ok: { has_env_file: true, host: '', port: 3307, user: '', password: 'pw', database: '' } },
  };
  window.webkit = {
    messageHandlers: {
      invoke: {
        postMessage: async ({ cmd, args }) => {
          calls.push(cmd);
          sent.push({ cmd, args });
          return answers[cmd] ?? { err: `Command ${cmd} not found` };
        },
      },
    },
  };
  localStorage.clear();
  document.documentElement.className = '';
  setSystemDark(false);
});

afterEach(async () => {
  vi.restoreAllMocks();
  await act(async () => root.unmount());
  host.remove();
});

const dbCalls = () => calls.filter((c) => c.startsWith('db_'));

describe('database check at start-up', () => {
  it.each([
    ['an open database', { db_is_open: { ok: true } }, ['db_is_open']],
    ['a database that opens', { db_is_open: { ok: false }, db_open: { ok: 'Database opened: x' } }, ['db_is_open', 'db_open']],
    [
      'a database that must be created',
      { db_is_open: { ok: false }, db_open: { err: 'Failed to open database: no' }, db_create: { ok: 'created' } },
      ['db_is_open', 'db_open', 'db_create'],
    ],
  ])('shows the login screen for %s', async (_, given, expected) => {
    Object.assign(answers, given);
    await mount();
    expect(dbCalls()).toEqual(expected);
    expect(document.body.textContent).toContain('خوش آمدید');
  });

  it.each([
    [
      'the create error when open and create fail',
      { db_is_open: { ok: false }, db_open: { err: 'open failed' }, db_create: { err: 'Failed to connect to MySQL: refused' } },
      'Failed to connect to MySQL: refused',
    ],
    ['"Database check failed" when db_is_open fails', { db_is_open: { err: 'Lock error: x' } }, 'Database check failed'],
  ])('shows the connection screen with %s', async (_, given, text) => {
    Object.assign(answers, given);
    await mount();
    expect(document.body.textContent).toContain('تنظیمات پایگاه داده');
    expect(document.body.textContent).toContain(text);
    expect(document.body.textContent).not.toContain('ALTER USER');
    // The form keeps its defaults where the stored settings leave them empty, but not an empty user.
    const inputs = Array.from(document.querySelectorAll('input')).map((i) => i.value);
    expect(inputs).toEqual(['127.0.0.1', '3307', '', 'pw', 'korvel']);
  });

  it('saves the settings as they stand, with a cleared port as 3306, and checks again', async () => {
    Object.assign(answers, { db_is_open: { ok: false }, db_open: { err: 'x' }, db_create: { err: 'refused' }, save_env_config: { ok: null } });
    await mount();
    const [hostField, port] = Array.from(document.querySelectorAll('input'));
    await type(hostField, '');
    await type(port, '');
    expect(port.value).toBe('3306');
    await type(port, '0');
    expect(port.value).toBe('3306');
    answers.db_is_open = { ok: true };
    await press('ذخیره و اتصال');
    expect(sent.find((c) => c.cmd === 'save_env_config')?.args).toEqual({ host: '', port: 3306, user: '', password: 'pw', database: 'korvel' });
    expect(calls.filter((c) => c === 'db_is_open')).toHaveLength(2);
    expect(document.body.textContent).toContain('تنظیمات ذخیره شد');
    expect(document.body.textContent).toContain('خوش آمدید');
  });

  it('keeps the form when saving fails, with the fixed message', async () => {
    Object.assign(answers, { db_is_open: { ok: false }, db_open: { err: 'x' }, db_create: { err: 'refused' }, save_env_config: { err: 'Failed to write .env: denied' } });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await mount();
    await press('ذخیره و اتصال');
    expect(document.body.textContent).toContain('خطا در ذخیره تنظیمات');
    expect(calls.filter((c) => c === 'db_is_open')).toHaveLength(1);
  });

  it('adds the authentication hint for a sha256_password failure', async () => {
    Object.assign(answers, { db_is_open: { ok: false }, db_open: { err: 'x' }, db_create: { err: "plugin 'sha256_password' cannot be loaded" } });
    await mount();
    expect(document.body.textContent).toContain('ALTER USER');
  });
});

describe('theme', () => {
  it.each([
    [null, true, true, 'dark'],
    [null, false, false, 'light'],
    ['dark', false, true, 'dark'],
    ['light', true, false, 'light'],
    ['blue', true, true, 'dark'],
  ])('stored %j with a dark system %j: dark %j, stores %j', async (stored, systemDark, dark, written) => {
    if (stored !== null) localStorage.setItem('theme', stored);
    setSystemDark(systemDark);
    answers.db_is_open = { ok: true };
    await mount();
    expect(document.documentElement.classList.contains('dark')).toBe(dark);
    expect(localStorage.getItem('theme')).toBe(written);
  });
});

describe('login screen', () => {
  beforeEach(() => {
    Object.assign(answers, { db_is_open: { ok: true }, init_users_table: { ok: 'OK' } });
  });

  const fields = () => Array.from(document.querySelectorAll('form input')) as HTMLInputElement[];

  it('refuses a short registration password after opening the database, without registering', async () => {
    await mount();
    answers.db_is_open = { ok: false };
    answers.db_open = { ok: 'Database opened: x' };
    await press('ثبت نام کنید');
    const [username, email, password, confirm] = fields();
    await type(username, 'ali');
    await type(email, 'ali@example.com');
    await type(password, '12345');
    await type(confirm, '12345');
    await press('ثبت نام');
    expect(document.body.textContent).toContain('رمز عبور باید حداقل ۶ کاراکتر باشد');
    expect(sent.filter((c) => c.cmd === 'db_open')).toEqual([{ cmd: 'db_open', args: { dbName: 'db' } }]);
    expect(calls).toContain('init_users_table');
    expect(calls).not.toContain('register_user');
  });

  it('shows the answer of a failed sign-in, and the command error text when a call fails', async () => {
    await mount();
    answers.login_user = { ok: { success: false, user: null, message: 'Invalid username or password' } };
    const [username, password] = fields();
    await type(username, 'ali');
    await type(password, 'wrong');
    await press('ورود');
    expect(document.body.textContent).toContain('Invalid username or password');
    expect(sent.find((c) => c.cmd === 'login_user')?.args).toEqual({ username: 'ali', password: 'wrong' });
    answers.login_user = { err: 'No database is currently open' };
    await press('ورود');
    expect(document.body.textContent).toContain('No database is currently open');
  });

  it('switching modes keeps the user name and empties both passwords', async () => {
    await mount();
    const [username, password] = fields();
    await type(username, 'ali');
    await type(password, 'secret');
    await press('ثبت نام کنید');
    expect(fields().map((f) => f.value)).toEqual(['ali', '', '', '']);
    const [, email, , confirm] = fields();
    await type(email, 'ali@example.com');
    await type(fields()[2], 'secret');
    await type(confirm, 'secret');
    await press('وارد شوید');
    // The registration fields fold away; the user name stays and the password is empty.
    const byPlaceholder = (text: string) => fields().find((f) => f.placeholder === text)!.value;
    expect(byPlaceholder('نام کاربری خود را وارد کنید')).toBe('ali');
    expect(byPlaceholder('رمز عبور خود را وارد کنید')).toBe('');
  });

  it('registration signs the new user in 1000 ms after the success toast', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval'] });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      answers.register_user = { ok: { success: true, user: { id: 1, username: 'ali', email: 'a@b.c' }, message: 'ok' } };
      await mount();
      await press('ثبت نام کنید');
      const values = ['ali', 'a@b.c', 'secret', 'secret'];
      for (const [i, value] of values.entries()) await type(fields()[i], value);
      await press('ثبت نام');
      expect(sent.find((c) => c.cmd === 'register_user')?.args).toEqual({ username: 'ali', email: 'a@b.c', password: 'secret' });
      expect(document.body.textContent).toContain('حساب کاربری با موفقیت ایجاد شد');
      await act(async () => vi.advanceTimersByTime(999));
      expect(fields()).toHaveLength(4);
      await act(async () => vi.advanceTimersByTime(1));
      await settle();
      expect(fields()).toHaveLength(0);
    } finally {
      vi.useRealTimers();
    }
  });

  it('signs in 500 ms after success, then loads the company settings and the figures', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval'] });
    try {
      Object.assign(answers, {
        login_user: { ok: { success: true, user: { id: 1, username: 'ali', email: 'a@b.c' }, message: 'ok' } },
        init_company_settings_table: { ok: 'OK' },
        get_company_settings: { ok: { name: 'Shop', font: null } },
        get_products: { ok: { items: [{}, {}], total: 2, page: 1, per_page: 10000, total_pages: 1 } },
        get_suppliers: { ok: { items: [{}], total: 1, page: 1, per_page: 10000, total_pages: 1 } },
        get_purchases: { ok: { items: [], total: 0, page: 1, per_page: 10000, total_pages: 0 } },
        get_sales: { ok: { items: [], total: 0, page: 1, per_page: 10000, total_pages: 0 } },
        get_deductions: { ok: { items: [], total: 0, page: 1, per_page: 10000, total_pages: 0 } },
      });
      await mount();
      const [username, password] = fields();
      await type(username, 'ali');
      await type(password, 'secret');
      await press('ورود');
      expect(document.body.textContent).toContain('با موفقیت وارد شدید');
      expect(document.body.textContent).not.toContain('Shop');
      await act(async () => vi.advanceTimersByTime(500));
      await settle();
      expect(document.body.textContent).toContain('Shop');
      expect(calls).toEqual(expect.arrayContaining(['init_company_settings_table', 'get_company_settings', 'get_products', 'get_deductions']));
      expect(calls).not.toContain('create_daily_backup');
      answers.create_daily_backup = { ok: '/tmp/db-backup.sql' };
      await act(async () => vi.advanceTimersByTime(60_000));
      await settle();
      expect(sent.filter((c) => c.cmd === 'create_daily_backup')).toEqual([{ cmd: 'create_daily_backup', args: { customDir: null } }]);
    } finally {
      vi.useRealTimers();
    }
  });
});
