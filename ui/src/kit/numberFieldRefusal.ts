// A form that runs its own checks in place of the engine's sees only its fields' values, and a
// number field holding a text that is no number ("۱۲۳ افغانی") has the value of an empty one: the
// form would say a line is incomplete, or count the field as 0. Such a field refuses the form
// first, at the field, with the number message.
import { refreshFieldMessage } from './fieldMessages';

/** For a form that skips the engine's checks: whether one of its number fields holds no number. The first that does shows its message. */
export function numberFieldRefuses(form: HTMLFormElement): boolean {
  const unread = Array.from(form.querySelectorAll<HTMLInputElement>('input[type="number"]')).find((input) => input.validity.badInput);
  if (!unread) return false;
  refreshFieldMessage(unread);
  unread.reportValidity();
  return true;
}
