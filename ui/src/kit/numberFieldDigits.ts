// The engine's number fields take ASCII digits only: a Persian digit, or an amount copied as the
// app prints it ("1,050,000"), shows in the field while the field's value stays empty, so the
// form is told the field is empty. What is typed, pasted or dropped into a number field (the
// engine's, or a text field that asks for a decimal keyboard) is written there in ASCII digits
// without its grouping instead, so that the field shows the number its form sends; every other
// text is left to the engine, which refuses a text that is no number.
import { asciiDigits } from './digits';

// "," and the Arabic thousands separator "٬", between two digits.
const GROUPING = /(\d)[,\u066c](?=\d)/g;
const SEPARATOR = /^[,\u066c]$/;

/** What a number field writes for a text typed or pasted into it, or null when it takes the text as it is. */
function numberFieldInsert(text: string): string | null {
  const plain = asciiDigits(text).replace(GROUPING, '$1');
  return plain === text ? null : plain;
}

const isNumberField = (target: EventTarget | null): target is HTMLInputElement =>
  target instanceof HTMLInputElement && (target.type === 'number' || target.inputMode === 'decimal' || target.inputMode === 'numeric');

/**
 * Whether a separator typed into the field groups the digits typed before it. The engine's
 * number field shows its text to no script, but its value is there while the text is a number.
 */
function groupsTypedDigits(field: HTMLInputElement): boolean {
  if (field.type === 'number') return field.value !== '';
  const before = field.value.slice(0, field.selectionStart ?? field.value.length);
  return /\d$/.test(asciiDigits(before));
}

/** Writes what is typed, pasted or dropped into any number field of the document as the number it stands for, until the returned function is called. */
export function installNumberFieldDigits(doc: Document = document): () => void {
  const onBeforeInput = (event: InputEvent) => {
    if (!isNumberField(event.target) || event.isComposing || !event.cancelable) return;
    const typed = event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
    if (typed === null) return;
    // A separator typed between digits is read, not written: the field keeps the number it groups.
    if (event.inputType === 'insertText' && SEPARATOR.test(typed) && groupsTypedDigits(event.target)) {
      event.preventDefault();
      return;
    }
    const insert = numberFieldInsert(typed);
    if (insert === null) return;
    event.preventDefault();
    // Through the editor, so that the field's caret, selection, undo and input events stay the engine's.
    doc.execCommand('insertText', false, insert);
  };
  doc.addEventListener('beforeinput', onBeforeInput, true);
  return () => doc.removeEventListener('beforeinput', onBeforeInput, true);
}
