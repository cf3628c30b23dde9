// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { fieldMessage, fieldMessageTexts as t } from './fieldMessages';
import { installNumberFieldDigits } from './numberFieldDigits';

// The engine's number field: it shows any text, and its value is the text while that is a
// number and empty otherwise. A required one holding a text that is no number is flagged both
// as bad and as missing, as the engine does.
function engineNumberField() {
  const input = document.createElement('input');
  input.type = 'number';
  input.required = true;
  let text = '';
  const number = document.createElement('input');
  number.type = 'number';
  const valueOf = (shown: string) => {
    number.value = shown.trim();
    return number.value;
  };
  Object.defineProperty(input, 'value', { get: () => valueOf(text), set: (v: string) => (text = v) });
  Object.defineProperty(input, 'validity', {
    get: () => {
      const bad = text.trim() !== '' && valueOf(text) === '';
      return { badInput: bad, valueMissing: valueOf(text) === '', customError: false } as ValidityState;
    },
  });
  return { input, shown: () => text, type: (more: string) => (text += more) };
}

describe('what a number field holds for what is typed or pasted into it', () => {
  let field: ReturnType<typeof engineNumberField>;
  let remove: () => void;

  beforeEach(() => {
    field = engineNumberField();
    document.body.replaceChildren(field.input);
    // The editor writes at the caret, here the end of the field.
    document.execCommand = (_command: string, _ui?: boolean, text?: string) => (field.type(text ?? ''), true);
    remove = installNumberFieldDigits();
  });
  afterEach(() => remove());

  const enter = (text: string, inputType: string) => {
    const event = new InputEvent('beforeinput', { inputType, data: text, cancelable: true, bubbles: true });
    if (field.input.dispatchEvent(event)) field.type(text);
  };
  const paste = (text: string) => enter(text, 'insertFromPaste');
  const typeKeys = (text: string) => [...text].forEach((key) => enter(key, 'insertText'));
  // The number the form gets, or the field's refusal.
  const outcome = () => (field.input.value === '' ? fieldMessage(field.input) : Number(field.input.value));

  it.each([
    // pasted, what the field then shows, the number it reads as or the message it is refused with
    ['Persian digits', '۳۳۳', '333', 333],
    ['Arabic-Indic digits', '٦٠٠', '600', 600],
    ['ASCII digits', '250', '250', 250],
    ['the Arabic decimal separator', '۱٫۵', '1.5', 1.5],
    ['a point between Persian digits', '۰.۰۵', '0.05', 0.05],
    ['mixed digits', '1۲3', '123', 123],
    ['ASCII digits grouped as the app prints them', '1,050,000', '1050000', 1050000],
    ['Persian digits grouped with "٬"', '۱٬۰۵۰٬۰۰۰', '1050000', 1050000],
    ['Persian digits grouped with ","', '۱,۲۳۴', '1234', 1234],
    ['groups with "٫" beside them', '۱٬۰۵۰٫۷۵', '1050.75', 1050.75],
    ['ASCII groups with a point', '-12,345.5', '-12345.5', -12345.5],
    ['a unit word after the number', '۱۲۳ افغانی', '123 افغانی', t.number],
    ['a separator before the digits', ',500', ',500', t.number],
    ['a separator after the digits', '500,', '500,', t.number],
    ['two separators in a row', '1,,000', '1,,000', t.number],
    ['letters', 'abc', 'abc', t.number],
    ['an empty text', '', '', t.fill],
  ])('pasted: %s', (_name, pasted, shown, reads) => {
    paste(pasted);
    expect(field.shown()).toBe(shown);
    expect(outcome()).toBe(reads);
  });

  it.each([
    ['a number with its groups', '1,050,000', '1050000', 1050000],
    ['Persian digits with their groups', '۱٬۰۵۰٬۰۰۰', '1050000', 1050000],
    ['a separator that starts the field', ',5', ',5', t.number],
  ])('typed key by key: %s', (_name, keys, shown, reads) => {
    typeKeys(keys);
    expect(field.shown()).toBe(shown);
    expect(outcome()).toBe(reads);
  });
});
