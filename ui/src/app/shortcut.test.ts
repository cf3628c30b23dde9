// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installNewSaleShortcut } from './shortcut';
import { isClickable } from './clickSound';

vi.mock('./sounds', () => ({ playClickSound: vi.fn(), playNotificationSound: vi.fn() }));

describe('new-sale shortcut', () => {
  let page: string;
  let remove: () => void;
  const open = vi.fn();

  beforeEach(() => {
    vi.useFakeTimers();
    page = 'dashboard';
    open.mockReset();
    window.__openSalesModal = open;
    remove = installNewSaleShortcut(
      () => page,
      () => (page = 'sales'),
    );
    document.body.innerHTML = '<input id="field"><div contenteditable="true"><span id="inner">x</span></div><p id="plain">p</p>';
  });

  afterEach(() => {
    remove();
    vi.useRealTimers();
    delete window.__openSalesModal;
  });

  const press = (target: string, init: KeyboardEventInit) => {
    const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
    document.getElementById(target)!.dispatchEvent(event);
    return event;
  };

  it.each([
    ['Ctrl+T', { key: 't', ctrlKey: true }, true],
    ['Cmd+T', { key: 't', metaKey: true }, true],
    ['Ctrl+Shift+T', { key: 'T', ctrlKey: true, shiftKey: true }, false],
    ['T alone', { key: 't' }, false],
  ])('%s on the dashboard', (_, init, handled) => {
    const event = press('plain', init);
    expect(event.defaultPrevented).toBe(handled);
    expect(page).toBe(handled ? 'sales' : 'dashboard');
    expect(open).not.toHaveBeenCalled();
    vi.advanceTimersByTime(150);
    expect(open).toHaveBeenCalledTimes(handled ? 1 : 0);
  });

  it('opens the form at once on the sales screen', () => {
    page = 'sales';
    press('plain', { key: 't', ctrlKey: true });
    expect(open).toHaveBeenCalledTimes(1);
  });

  it.each(['field', 'inner'])('leaves the key to a text field (%s)', (target) => {
    const event = press(target, { key: 't', ctrlKey: true });
    expect(event.defaultPrevented).toBe(false);
    expect(page).toBe('dashboard');
  });
});

describe('click sound targets', () => {
  it.each([
    ['<button><span id="t">x</span></button>', true],
    ['<a href="#" id="t">x</a>', true],
    ['<div role="button" id="t">x</div>', true],
    ['<div id="t" onclick="void 0">x</div>', true],
    ['<div id="t">x</div>', false],
  ])('%s', (html, clicks) => {
    document.body.innerHTML = html;
    expect(isClickable(document.getElementById('t'))).toBe(clicks);
  });
});
