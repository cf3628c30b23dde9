// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import toast from 'react-hot-toast';
import type { ReportData } from './reportTypes';

vi.mock('../../commands/company', () => ({ getCompanySettings: () => Promise.resolve(null) }));
vi.mock('./reportBuilders', () => ({ buildReport: vi.fn() }));
import { buildReport } from './reportBuilders';
import ReportPage from './ReportPage';

const bad = 'لطفاً یک تاریخ درست وارد کنید';
const made = (from: string, to: string): ReportData => ({ title: 'گزارش فروشات', type: 'sales', dateRange: { from, to }, summary: {}, sections: [] });

let root: Root;
let host: HTMLDivElement;

const field = (placeholder: string) => host.querySelector(`input[placeholder="${placeholder}"]`) as HTMLInputElement;
const from = () => field('انتخاب تاریخ شروع');
const to = () => field('انتخاب تاریخ پایان');
const generateButton = () => Array.from(host.querySelectorAll('button')).find((b) => b.textContent === 'تولید گزارش')!;
const reportShown = () => host.querySelector('.report-card') !== null;

async function type(input: HTMLInputElement, value: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  await act(async () => {
    setter.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

async function generate() {
  await act(async () => generateButton().click());
  for (let i = 0; i < 5; i++) await act(async () => await Promise.resolve());
}

beforeEach(async () => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  window.matchMedia = (() => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} })) as never;
  vi.mocked(buildReport).mockReset().mockImplementation((_type, c) => Promise.resolve(made(c.from, c.to)));
  vi.spyOn(toast, 'success');
  vi.spyOn(toast, 'error');
  host = document.createElement('div');
  document.body.appendChild(host);
  root = createRoot(host);
  await act(async () => root.render(createElement(ReportPage, { onBack: () => {} })));
});

afterEach(async () => {
  await act(async () => root.unmount());
  host.remove();
  vi.restoreAllMocks();
});

describe('the report range', () => {
  it.each([
    ['a day its month does not have, typed key by key', ['', '1405/09/3', '1405/09/31']],
    ['a date half typed', ['', '1405/9/']],
    ['a year being retyped', ['140/09/30']],
  ])('refuses to make a report from "تا تاریخ" holding %s', async (_name, steps) => {
    await type(from(), '1405/09/01');
    await type(to(), '1405/09/30');
    await generate();
    expect(buildReport).toHaveBeenCalledWith('sales', expect.objectContaining({ from: '2026-11-22', to: '2026-12-21' }));
    expect(reportShown()).toBe(true);
    vi.mocked(toast.success).mockClear();

    for (const step of steps) await type(to(), step);
    expect(to().parentElement!.nextElementSibling?.textContent).toBe(bad);
    expect(generateButton().disabled).toBe(false);
    await generate();
    expect(buildReport).toHaveBeenCalledTimes(1);
    expect(toast.error).toHaveBeenCalledWith(bad);
    expect(toast.success).not.toHaveBeenCalled();
    expect(reportShown()).toBe(false);
  });

  it('an emptied end still asks for both dates, with the button held', async () => {
    await type(to(), '');
    expect(generateButton().disabled).toBe(true);
    expect(to().getAttribute('aria-invalid')).toBeNull();
  });
});
