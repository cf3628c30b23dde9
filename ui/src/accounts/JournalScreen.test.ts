// @vitest-environment jsdom
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';

vi.mock('../kit/tableSetup', () => ({ ensureDatabase: () => Promise.resolve() }));
vi.mock('../commands/tables', () => ({ initJournalEntriesTable: () => Promise.resolve(), initJournalEntryLinesTable: () => Promise.resolve() }));
vi.mock('../commands/money', () => ({
  getAccounts: () => Promise.resolve([]),
  getCurrencies: () => Promise.resolve([]),
  getJournalEntries: () => Promise.resolve({ items: [], total: 0 }),
  getJournalEntry: () => Promise.resolve([null, []]),
  createJournalEntry: vi.fn(),
  updateJournalEntry: vi.fn(),
}));
import JournalScreen from './JournalScreen';

const bad = 'لطفاً یک تاریخ درست وارد کنید';
let root: Root;
let host: HTMLDivElement;

const button = (text: string) => Array.from(host.querySelectorAll('button')).find((b) => b.textContent?.trim() === text);
const fromField = () => host.querySelector('input[placeholder="از تاریخ"]') as HTMLInputElement;

async function settle() {
  for (let i = 0; i < 5; i++) await act(async () => await Promise.resolve());
}

beforeEach(async () => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  window.matchMedia = (() => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} })) as never;
  host = document.createElement('div');
  document.body.appendChild(host);
  root = createRoot(host);
  await act(async () => root.render(createElement(JournalScreen, { onBack: () => {} })));
  await settle();
  await act(async () => button('فیلتر')!.click());
});

afterEach(async () => {
  await act(async () => root.unmount());
  host.remove();
});

it('clears a date filter holding a text that is no date, its refusal with it', async () => {
  expect(button('پاک کردن فیلترها')).toBeUndefined();
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  await act(async () => {
    setter.call(fromField(), '1405/10/31');
    fromField().dispatchEvent(new Event('input', { bubbles: true }));
  });
  expect(host.textContent).toContain(bad);

  await act(async () => button('پاک کردن فیلترها')!.click());
  expect(fromField().value).toBe('');
  expect(host.textContent).not.toContain(bad);
  expect(button('پاک کردن فیلترها')).toBeUndefined();
});
