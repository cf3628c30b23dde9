// @vitest-environment jsdom
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { watchMotionRest } from './motionRest';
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

  it('never for idleness, nor does input move the mark', () => {
    fakeReducedMotion(false);
    vi.useFakeTimers();
    const stop = watchMotionRest(root);
    vi.advanceTimersByTime(600_000);
    expect(motion()).toBe('run');
    setVisibility('hidden');
    document.dispatchEvent(new Event('pointerdown'));
    expect(motion()).toBe('rest');
    stop();
  });

  it('no more once stopped: the mark and the listeners are gone', () => {
    fakeReducedMotion(false);
    vi.useFakeTimers();
    const stop = watchMotionRest(root);
    stop();
    expect(motion()).toBeUndefined();
    setVisibility('hidden');
    vi.advanceTimersByTime(5000);
    expect(motion()).toBeUndefined();
  });
});

// On the processor's path the stylesheet keeps the decorations still; a flip of the root's
// mark would restyle and repaint the whole window, so idleness and input leave it alone.
it('keeps the root mark of a mounted screen steady on the processor path and drops it on unmount', async () => {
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
  const marks: (string | undefined)[] = [];
  const observer = new MutationObserver(() => marks.push(motion()));
  observer.observe(root, { attributes: true, attributeFilter: ['data-motion'] });
  await act(async () => vi.advanceTimersByTime(10_000));
  document.dispatchEvent(new Event('pointermove'));
  await act(async () => vi.advanceTimersByTime(10_000));
  expect(motion()).toBe('run');
  await act(async () => view.unmount());
  await Promise.resolve();
  observer.disconnect();
  expect(marks).toEqual([undefined]);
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
