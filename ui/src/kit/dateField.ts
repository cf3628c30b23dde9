// What the shared date field's text stands for. The field sends its form only the date it
// shows: a text that is no date (half typed, a day its month does not have, letters) refuses
// the form at the field instead of leaving an older date in place. Persian and Arabic-Indic
// digits are the digits they are. The field asks for a four-digit year, so that a year being
// retyped never passes for a date of the first centuries.
import { asciiDigits } from './digits';
import { persianToGregorian, shownForm } from './dates';
import { refreshFieldMessage } from './fieldMessages';

export type FieldDate =
  | { kind: 'empty' }
  | { kind: 'date'; stored: string; shown: string; day: [number, number, number] }
  | { kind: 'bad' };

export const dateFieldTexts = {
  bad: 'لطفاً یک تاریخ درست وارد کنید',
};

export function readFieldDate(text: string): FieldDate {
  const typed = asciiDigits(text).trim();
  if (typed === '') return { kind: 'empty' };
  const match = /^(\d{4})\/(\d{1,2})\/(\d{1,2})$/.exec(typed);
  const day = match ? (match.slice(1).map(Number) as [number, number, number]) : null;
  const stored = day ? persianToGregorian(day.join('/')) : '';
  return day && stored ? { kind: 'date', stored, shown: shownForm(...day), day } : { kind: 'bad' };
}

/** The stored form a text gives its form: empty text for no date, null for a text that is no date. */
export function storedOfText(text: string): string | null {
  const read = readFieldDate(text);
  return read.kind === 'date' ? read.stored : read.kind === 'empty' ? '' : null;
}

const FIELD_MARK = 'data-date-field';

/** The marks a date field's input carries: what finds it in its form, and its refusal, if any. */
export function dateFieldMarks(read: FieldDate) {
  return { [FIELD_MARK]: '', 'data-refusal': read.kind === 'bad' ? dateFieldTexts.bad : undefined };
}

/**
 * For a form that skips the engine's checks: whether one of its date fields refuses it. The
 * first that does shows its message at the field.
 */
export function dateFieldRefuses(form: HTMLFormElement): boolean {
  for (const input of Array.from(form.querySelectorAll<HTMLInputElement>(`input[${FIELD_MARK}]`))) {
    refreshFieldMessage(input);
    if (!input.checkValidity()) {
      input.reportValidity();
      return true;
    }
  }
  return false;
}
