// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import toast from 'react-hot-toast';
import AppToaster from './AppToaster';

const TEXT = 'با موفقیت وارد شدید';
let root: Root;
let host: HTMLDivElement;

const inDocument = () => document.body.textContent?.includes(TEXT) ?? false;
const shown = () => Array.from(document.querySelectorAll('[role="status"]')).some((e) => e.textContent === TEXT);

async function passMs(ms: number) {
  await act(async () => {
    vi.advanceTimersByTime(ms);
  });
}

beforeEach(() => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  vi.useFakeTimers();
  window.matchMedia = (() => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} })) as never;
});

afterEach(async () => {
  await act(async () => {
    toast.remove();
    root.unmount();
  });
  host.remove();
  delete document.documentElement.dataset.painting;
  vi.useRealTimers();
});

describe('AppToaster', () => {
  // A success toast stays its three seconds on either path; where the processor paints it leaves
  // the page in that same step, elsewhere a second later, after its leave animation.
  it.each([
    { painting: 'cpu', leftAfter: 3000 },
    { painting: undefined, leftAfter: 4000 },
  ])('a success toast (painting: $painting) is on screen for 3 s and gone from the page after $leftAfter ms', async ({ painting, leftAfter }) => {
    if (painting) document.documentElement.dataset.painting = painting;
    host = document.createElement('div');
    document.body.appendChild(host);
    root = createRoot(host);
    await act(async () => root.render(createElement(AppToaster)));
    await act(async () => {
      toast.success(TEXT);
    });
    expect(shown()).toBe(true);

    await passMs(2990);
    expect(shown()).toBe(true);
    // The hide at 3 s schedules the removal; the timers it sets run in the next steps.
    await passMs(20);
    await passMs(10);
    expect(inDocument()).toBe(leftAfter === 3000 ? false : true);
    await passMs(leftAfter - 3000);
    await passMs(10);
    expect(inDocument()).toBe(false);
  });
});
