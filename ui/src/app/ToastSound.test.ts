// @vitest-environment jsdom
import { afterEach, expect, it, vi } from 'vitest';
import { act, createElement } from 'react';
import { createRoot } from 'react-dom/client';
import toast from 'react-hot-toast';
import { playNotificationSound } from './sounds';
import ToastSound from './ToastSound';
import AppToaster from './AppToaster';

vi.mock('./sounds', () => ({ playClickSound: vi.fn(), playNotificationSound: vi.fn() }));

afterEach(() => vi.useRealTimers());

it('plays the notification sound once for each toast shown', async () => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  window.matchMedia = (() => ({ matches: false, addEventListener() {}, removeEventListener() {} })) as never;
  vi.useFakeTimers();
  const host = document.createElement('div');
  document.body.appendChild(host);
  const root = createRoot(host);
  await act(async () => root.render([createElement(ToastSound, { key: 's' }), createElement(AppToaster, { key: 't' })]));
  await act(async () => vi.advanceTimersByTime(100));
  await act(async () => void toast.success('saved'));
  await act(async () => void toast.error('failed'));
  await act(async () => vi.advanceTimersByTime(10_000));
  expect(playNotificationSound).toHaveBeenCalledTimes(2);
  await act(async () => root.unmount());
  host.remove();
});
