// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, createElement, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import DatePicker from './DatePicker';
import { getCurrentPersianDate } from '../dates';
import { dateFieldRefuses } from '../dateField';

let root: Root;
let host: HTMLDivElement;
const onChange = vi.fn();

/** The field in a form of its own, as most screens have it. */
async function render(props: Partial<Parameters<typeof DatePicker>[0]> = {}) {
  await act(async () => root.render(createElement('form', null, createElement(DatePicker, { onChange, ...props }))));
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
    expect(field().value).toMatch(/^\d{4}\/\d{2}\/01$/);
    expect(onChange).toHaveBeenCalledTimes(2);
  });
});

interface HeldDateProps {
  initial: string;
  required: boolean;
  sent: string[];
  /** The field's own form, or none (a report's range, a list's filter); by default it is in a form of its caller's. */
  box?: 'form' | 'div';
  refusals?: boolean[];
  /** Sets the value from outside, as a preset chip does. */
  preset?: string;
}

// An owner that holds what the field sends it, as every screen does.
function HeldDate({ initial, required, sent, box = 'div', refusals, preset }: HeldDateProps) {
  const [value, setValue] = useState(initial);
  return createElement(box, null, [
    createElement(DatePicker, {
      key: 'field',
      value,
      required,
      onChange: (stored: string) => {
        sent.push(stored);
        setValue(stored);
      },
      onRefusal: refusals && ((refused: boolean) => refusals.push(refused)),
    }),
    createElement('output', { key: 'held' }, value),
    preset !== undefined && createElement('button', { key: 'preset', type: 'button', 'data-preset': '', onClick: () => setValue(preset) }),
  ]);
}

type Step = string | { backspaceAt: number } | { insertAt: number; text: string };

/** A keystroke at a caret that stays where it was: what the field's text then is. */
function atCaret(text: string, edit: Exclude<Step, string>): string {
  if ('backspaceAt' in edit) return text.slice(0, edit.backspaceAt - 1) + text.slice(edit.backspaceAt);
  return text.slice(0, edit.insertAt) + edit.text + text.slice(edit.insertAt);
}

describe('DatePicker in a form', () => {
  const today = '2026-12-27'; // 1405/10/06
  const bad = 'لطفاً یک تاریخ درست وارد کنید';
  const fill = 'لطفاً این خانه را پر کنید';
  const held = () => host.querySelector('output')!.textContent;

  it.each([
    // what is typed, keystroke by keystroke (a whole text, or an edit at the caret of the text the
    // field shows; 'leave' moves the focus away), what the form is sent, then what the field
    // shows, what the form holds and how the field refuses it
    ['a month edited with Backspace', [{ backspaceAt: 7 }], ['2026-03-26'], '1405/1/06', '2026-03-26', ''],
    ['a month edited with Backspace, then retyped', [{ backspaceAt: 7 }, { insertAt: 6, text: '1' }], ['2026-03-26', '2027-01-26'], '1405/11/06', '2027-01-26', ''],
    ['a day its month does not have', ['1405/10/3', '1405/10/31'], ['2026-12-24'], '1405/10/31', '2026-12-24', bad],
    ['Persian digits', ['۱۴۰۵/۰۹/۱۵'], ['2026-12-06'], '۱۴۰۵/۰۹/۱۵', '2026-12-06', ''],
    ['Persian digits, then the field left', ['۱۴۰۵/۰۹/۱۵', 'leave'], ['2026-12-06'], '1405/09/15', '2026-12-06', ''],
    ['Arabic-Indic digits', ['١٤٠٥/٠٩/١٥'], ['2026-12-06'], '١٤٠٥/٠٩/١٥', '2026-12-06', ''],
    ['a date without leading zeros, kept until left', ['1405/9/5'], ['2026-11-26'], '1405/9/5', '2026-11-26', ''],
    ['a date without leading zeros, then left', ['1405/9/5', 'leave'], ['2026-11-26'], '1405/09/05', '2026-11-26', ''],
    ['a date half typed, then left', ['1405/9/', 'leave'], [], '1405/9/', today, bad],
    ['letters in the month', ['1405/9a/15'], [], '1405/9a/15', today, bad],
    ['a year being retyped', ['140/10/06'], [], '140/10/06', today, bad],
    ['an emptied field', [''], [], '', today, fill],
  ])('%s', async (_name, steps, expectedSent, shows, holds, refusal) => {
    const sent: string[] = [];
    await act(async () => root.render(createElement(HeldDate, { initial: today, required: true, sent, box: 'form' })));
    expect(field().value).toBe('1405/10/06');
    for (const step of steps as Step[]) {
      if (step === 'leave') await act(async () => field().dispatchEvent(new FocusEvent('focusout', { bubbles: true })));
      else if (typeof step === 'string') await type(step);
      else await type(atCaret(field().value, step));
    }
    expect(sent).toEqual(expectedSent);
    expect(field().value).toBe(shows);
    expect(held()).toBe(holds);
    expect(field().validationMessage).toBe(refusal);
    expect(field().checkValidity()).toBe(refusal === '');
  });

  it('an emptied field that may be left out sends no date', async () => {
    const sent: string[] = [];
    await act(async () => root.render(createElement(HeldDate, { initial: today, required: false, sent, box: 'form' })));
    await type('');
    expect(sent).toEqual(['']);
    expect(held()).toBe('');
    expect(field().checkValidity()).toBe(true);
  });

  it('shows today with two-digit month and day when "امروز" is pressed, also when it is already the value', async () => {
    const sent: string[] = [];
    await act(async () => root.render(createElement(HeldDate, { initial: '', required: true, sent, box: 'form' })));
    const shown = getCurrentPersianDate();
    const unpadded = shown.replace(/\/0/g, '/');
    await type(unpadded);
    await act(async () => field().focus());
    await act(async () => Array.from(popup()!.querySelectorAll('button')).find((b) => b.textContent === 'امروز')!.click());
    expect(field().value).toBe(shown);
    expect(sent.at(-1)).toBe(held());
  });
});

describe('a form that skips the engine\'s checks', () => {
  it.each([
    ['a date', '1405/10/06', false],
    ['a text that is no date', '1405/9/', true],
    ['an emptied required field', '', true],
  ])('is refused by its date field holding %s: %j', async (_name, typed, refused) => {
    const form = document.createElement('form');
    form.noValidate = true;
    host.appendChild(form);
    const formRoot = createRoot(form);
    await act(async () => formRoot.render(createElement(HeldDate, { initial: '2026-12-27', required: true, sent: [] })));
    await type(typed);
    expect(dateFieldRefuses(form)).toBe(refused);
    await act(async () => formRoot.unmount());
  });
});

describe('DatePicker outside a form', () => {
  const today = '2026-12-27'; // 1405/10/06
  const bad = 'لطفاً یک تاریخ درست وارد کنید';
  const held = () => host.querySelector('output')!.textContent;
  const shownRefusal = () => (field().getAttribute('aria-invalid') === 'true' ? (field().parentElement!.nextElementSibling?.textContent ?? '') : '');

  it.each([
    // what is typed, key by key; what the owner is sent and holds, what the field shows and what it tells of its refusal
    ['a day its month does not have, typed key by key', ['1405/09/3', '1405/09/31'], ['2026-11-24', ''], '', '1405/09/31', bad, [true]],
    ['a date half typed', ['1405/9/'], [''], '', '1405/9/', bad, [true]],
    ['a day mended after a refusal', ['1405/09/31', '1405/09/30'], ['', '2026-12-21'], '2026-12-21', '1405/09/30', '', [true, false]],
    ['an emptied field', [''], [''], '', '', '', []],
    ['an emptied field, then a date half typed', ['', '1405/'], [''], '', '1405/', bad, [true]],
  ])('%s', async (_name, steps, expectedSent, holds, shows, refusal, refusals) => {
    const sent: string[] = [];
    const told: boolean[] = [];
    await act(async () => root.render(createElement(HeldDate, { initial: today, required: false, sent, refusals: told })));
    for (const step of steps) await type(step);
    expect(sent).toEqual(expectedSent);
    expect(held()).toBe(holds);
    expect(field().value).toBe(shows);
    expect(shownRefusal()).toBe(refusal);
    expect(told).toEqual(refusals);
  });

  it('a date set from outside replaces a text that is no date, and its refusal goes', async () => {
    const told: boolean[] = [];
    await act(async () => root.render(createElement(HeldDate, { initial: today, required: false, sent: [], refusals: told, preset: '2026-12-21' })));
    await type('1405/9/');
    expect(shownRefusal()).toBe(bad);
    await act(async () => (host.querySelector('[data-preset]') as HTMLButtonElement).click());
    expect(field().value).toBe('1405/09/30');
    expect(shownRefusal()).toBe('');
    expect(told).toEqual([true, false]);
  });
});
