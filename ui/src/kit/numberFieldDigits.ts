// The engine's number fields take ASCII digits only: a Persian digit typed into one shows in the
// field while the field's value stays empty, so the form is told the field is empty. What is
// typed, pasted or dropped into a number field (the engine's, or a text field that asks for a
// decimal keyboard) is written there in ASCII digits instead, so that the field shows the
// number its form sends; every other text is left to the engine.
import { asciiDigits } from './digits';

/** What a number field writes for a text typed or pasted into it, or null when it takes the text as it is. */
export function numberFieldInsert(text: string): string | null {
  const ascii = asciiDigits(text);
  return ascii === text ? null : ascii;
}

const isNumberField = (target: EventTarget | null): target is HTMLInputElement =>
  target instanceof HTMLInputElement && (target.type === 'number' || target.inputMode === 'decimal' || target.inputMode === 'numeric');

/** Writes Persian and Arabic-Indic digits typed into any number field of the document as ASCII digits, until the returned function is called. */
export function installNumberFieldDigits(doc: Document = document): () => void {
  const onBeforeInput = (event: InputEvent) => {
    if (!isNumberField(event.target) || event.isComposing || !event.cancelable) return;
    const typed = event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
    const insert = typed === null ? null : numberFieldInsert(typed);
    if (insert === null) return;
    event.preventDefault();
    // Through the editor, so that the field's caret, selection, undo and input events stay the engine's.
    doc.execCommand('insertText', false, insert);
  };
  doc.addEventListener('beforeinput', onBeforeInput, true);
  return () => doc.removeEventListener('beforeinput', onBeforeInput, true);
}
