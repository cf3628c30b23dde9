// @vitest-environment jsdom
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { cpuIdleRestMs, idleRestFor, watchMotionRest } from './motionRest';
import { useMotionRest } from './useMotionRest';

// A reduced-motion preference the test can flip, with the change event the page listens to.
function fakeReducedMotion(initially: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    matches: initially,
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  };
  window.matchMedia = (() => query) as never;
  return {
    set(matches: boolean) {
      query.matches = matches;
      listeners.forEach((listener) => listener());
    },
    listeners,
  };
}

function setVisibility(state: 'visible' | 'hidden') {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
  document.dispatchEvent(new Event('visibilitychange'));
}

const root = document.documentElement;
const motion = () => root.dataset.motion;

beforeEach(() => {
  setVisibility('visible');
  delete root.dataset.painting;
});

afterEach(() => {
  vi.useRealTimers();
  delete root.dataset.motion;
});

describe('the decorations rest', () => {
  it('while the window is hidden or minimised, and move again when it shows', () => {
    fakeReducedMotion(false);
    const stop = watchMotionRest(root);
    expect(motion()).toBe('run');
    setVisibility('hidden');
    expect(motion()).toBe('rest');
    setVisibility('visible');
    expect(motion()).toBe('run');
    stop();
  });

  it('while the system asks for less motion, from the start and when it changes', () => {
    const preference = fakeReducedMotion(true);
    const stop = watchMotionRest(root);
    expect(motion()).toBe('rest');
    preference.set(false);
    expect(motion()).toBe('run');
    preference.set(true);
    expect(motion()).toBe('rest');
    stop();
    expect(preference.listeners.size).toBe(0);
  });

  it('after the idle time without input when one is given, until the next input', () => {
    fakeReducedMotion(false);
    vi.useFakeTimers();
    const stop = watchMotionRest(root, { idleMs: 1000 });
    vi.advanceTimersByTime(999);
    expect(motion()).toBe('run');
    document.dispatchEvent(new Event('keydown'));
    vi.advanceTimersByTime(999);
    expect(motion()).toBe('run');
    vi.advanceTimersByTime(1);
    expect(motion()).toBe('rest');
    document.dispatchEvent(new Event('pointermove'));
    expect(motion()).toBe('run');
    // Input does not wake a hidden window's decorations.
    setVisibility('hidden');
    document.dispatchEvent(new Event('pointerdown'));
    expect(motion()).toBe('rest');
    stop();
  });

  it('never for idleness without an idle time', () => {
    fakeReducedMotion(false);
    vi.useFakeTimers();
    const stop = watchMotionRest(root);
    vi.advanceTimersByTime(600_000);
    expect(motion()).toBe('run');
    stop();
  });

  it('no more once stopped: the mark and the listeners are gone', () => {
    fakeReducedMotion(false);
    vi.useFakeTimers();
    const stop = watchMotionRest(root, { idleMs: 1000 });
    stop();
    expect(motion()).toBeUndefined();
    setVisibility('hidden');
    vi.advanceTimersByTime(5000);
    expect(motion()).toBeUndefined();
  });
});

describe('the idle rest', () => {
  it.each([
    ['cpu', { idleMs: cpuIdleRestMs }],
    ['gpu', {}],
    [undefined, {}],
  ])('where the shell marks the painting %s is %o', (painting, expected) => {
    if (painting) root.dataset.painting = painting;
    expect(idleRestFor(document)).toEqual(expected);
  });

  it('is taken by a mounted screen on the processor path and dropped when it unmounts', async () => {
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    fakeReducedMotion(false);
    vi.useFakeTimers();
    root.dataset.painting = 'cpu';
    const host = document.createElement('div');
    const view = createRoot(host);
    const Screen = () => {
      useMotionRest();
      return null;
    };
    await act(async () => view.render(createElement(Screen)));
    expect(motion()).toBe('run');
    await act(async () => vi.advanceTimersByTime(cpuIdleRestMs));
    expect(motion()).toBe('rest');
    await act(async () => view.unmount());
    expect(motion()).toBeUndefined();
  });
});

// The never-ending decorations may only move what the compositor moves without repainting.
it('animates the never-ending decorations by transform and opacity only', () => {
  const css = readFileSync(join(process.cwd(), 'src', 'index.css'), 'utf8');
  const frames = [...css.matchAll(/@keyframes (header-[\w-]+) \{([\s\S]*?)\n\}/g)];
  expect(frames.map(([, name]) => name)).toEqual(
    expect.arrayContaining(['header-sweep', 'header-back-dot', 'header-chevron', 'header-chevron-glow', 'header-title-glow', 'header-title-dot', 'header-shimmer']),
  );
  for (const [, name, body] of frames) {
    const properties = new Set([...body.matchAll(/([\w-]+):/g)].map(([, property]) => property));
    expect([...properties].filter((p) => p !== 'transform' && p !== 'opacity'), name).toEqual([]);
  }
  expect(css).toMatch(/:root\[data-motion='rest'\] \.forever[^{]*\{\s*animation-play-state: paused;/);
});
