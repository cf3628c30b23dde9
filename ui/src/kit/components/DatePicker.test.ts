// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import DatePicker from './DatePicker';

let root: Root;
let host: HTMLDivElement;
const onChange = vi.fn();

async function render(props: Partial<Parameters<typeof DatePicker>[0]> = {}) {
  await act(async () => root.render(createElement(DatePicker, { onChange, ...props })));
}

const field = () => host.querySelector('input') as HTMLInputElement;
const popup = () => document.body.querySelector('[style*="z-index: 9999"]');

async function type(value: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  await act(async () => {
    setter.call(field(), value);
    field().dispatchEvent(new Event('input', { bubbles: true }));
  });
}

beforeEach(() => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  onChange.mockReset();
  host = document.createElement('div');
  document.body.appendChild(host);
  root = createRoot(host);
});

afterEach(async () => {
  await act(async () => root.unmount());
  host.remove();
});

describe('DatePicker', () => {
  it('shows the stored value in the Solar Hijri form', async () => {
    await render({ value: '2024-04-03' });
    expect(field().value).toBe('1403/01/15');
  });

  it.each([
    ['1403/1/', null],
    ['1403/13/05', null],
    ['1403/01', null],
    ['', null],
    ['1403/1/15', '2024-04-03'],
    ['1403/12/30', '2025-03-20'],
  ])('typing %j calls onChange with %j', async (typed, stored) => {
    await render({ value: '2024-03-20' });
    await type(typed);
    expect(field().value).toBe(typed);
    if (stored) expect(onChange).toHaveBeenCalledWith(stored);
    else expect(onChange).not.toHaveBeenCalled();
  });

  it('opens on focus, closes on a press outside, and stays shut while disabled', async () => {
    await render();
    await act(async () => field().focus());
    expect(popup()).not.toBeNull();
    await act(async () => popup()!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(popup()).not.toBeNull();
    await act(async () => document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(popup()).toBeNull();
    await render({ disabled: true });
    await act(async () => field().focus());
    await act(async () => (host.querySelector('button') as HTMLButtonElement).click());
    expect(popup()).toBeNull();
  });

  it('picks a day of the shown month and today', async () => {
    await render();
    await act(async () => field().focus());
    const buttons = () => Array.from(popup()!.querySelectorAll('button'));
    await act(async () => buttons().find((b) => b.textContent === 'امروز')!.click());
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(onChange.mock.calls[0][0]).toMatch(/^\d{4}-\d{2}-\d{2}$/);
    expect(popup()).toBeNull();
    await act(async () => (host.querySelector('button') as HTMLButtonElement).click());
    await act(async () => buttons().find((b) => b.textContent === '1')!.click());
    expect(field().value).toMatch(/^\d{4}\/\d{1,2}\/1$/);
    expect(onChange).toHaveBeenCalledTimes(2);
  });
});
