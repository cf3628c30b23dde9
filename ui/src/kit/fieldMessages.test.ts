// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { fieldMessageTexts as t, installFieldMessages } from './fieldMessages';

describe('Dari messages of refused fields', () => {
  let remove: () => void;
  let sent: number;

  const form = (fields: string) => {
    document.body.innerHTML = `<form>${fields}<button id="send">ذخیره</button></form>`;
    const element = document.querySelector('form')!;
    element.addEventListener('submit', (event) => {
      event.preventDefault();
      sent += 1;
    });
    return element;
  };
  const field = () => document.getElementById('f') as HTMLInputElement;
  const press = () => document.getElementById('send')!.click();

  beforeEach(() => {
    sent = 0;
    remove = installFieldMessages();
  });
  afterEach(() => remove());

  it.each([
    ['an empty text field', '<input id="f" required>', t.fill],
    ['an empty text area', '<textarea id="f" required></textarea>', t.fill],
    ['a list left at its prompt', '<select id="f" required><option value="">انتخاب ارز</option><option value="1">AFN</option></select>', t.pick],
    ['an unticked box', '<input id="f" type="checkbox" required>', t.tick],
    ['no file chosen', '<input id="f" type="file" required>', t.file],
    ['an address without "@"', '<input id="f" type="email" value="ali.example.com">', t.email],
    ['a year below its range', '<input id="f" type="number" min="1300" max="1500" value="1200">', t.atLeast('1300')],
    ['a year above its range', '<input id="f" type="number" min="1300" max="1500" value="1600">', t.atMost('1500')],
  ])('%s is refused in Dari and the form is not sent', (_, markup, message) => {
    form(markup);
    press();
    expect(sent).toBe(0);
    expect(field().validity.valid).toBe(false);
    expect(field().validationMessage).toBe(message);
  });

  it('a refused field that the user mends is no longer refused, and the form goes', () => {
    form('<input id="f" required>');
    press();
    expect(field().validationMessage).toBe(t.fill);
    field().value = 'Acme';
    field().dispatchEvent(new Event('input', { bubbles: true }));
    expect(field().validity.valid).toBe(true);
    expect(field().validationMessage).toBe('');
    press();
    expect(sent).toBe(1);
  });

  it('a value the screen sets by itself after a refusal does not keep the form from going', () => {
    form('<select id="f" required><option value="">انتخاب ارز</option><option value="1">AFN</option></select>');
    press();
    expect(sent).toBe(0);
    // Set as a screen sets it, without an input event.
    (field() as unknown as HTMLSelectElement).value = '1';
    press();
    expect(sent).toBe(1);
  });

  it('a field refused for one reason and then another says the second', () => {
    form('<input id="f" type="number" min="1300" max="1500" required>');
    press();
    expect(field().validationMessage).toBe(t.fill);
    field().value = '1200';
    field().dispatchEvent(new Event('input', { bubbles: true }));
    expect(field().validationMessage).toBe(t.atLeast('1300'));
  });

  it('a valid form is sent without any message set', () => {
    form('<input id="f" required value="Acme">');
    press();
    expect(sent).toBe(1);
    expect(field().validity.customError).toBe(false);
  });
});
