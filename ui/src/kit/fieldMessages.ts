// The engine's own bubble for a field the form refuses (left empty, not an e-mail, out of its
// range) speaks English, and the engine has no Dari words of its own. Every such field gets
// its message in Dari instead, through the field's own custom validity: it is set while the
// field is refused and cleared as soon as it is not, so the refusal itself stays the engine's.
// A field whose text the engine cannot judge (a date) names its own refusal in its
// `data-refusal` attribute, and is refused with that text the same way; no field sets a
// custom validity of its own otherwise.

const isolated = (value: string) => `\u2066${value}\u2069`;

type CheckedField = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

export const fieldMessageTexts = {
  fill: 'لطفاً این خانه را پر کنید',
  pick: 'لطفاً یک گزینه را از فهرست انتخاب کنید',
  tick: 'لطفاً این گزینه را انتخاب کنید',
  file: 'لطفاً یک فایل انتخاب کنید',
  email: 'لطفاً یک ایمیل درست وارد کنید',
  url: 'لطفاً یک آدرس درست وارد کنید',
  number: 'لطفاً یک عدد وارد کنید',
  atLeast: (min: string) => `مقدار باید ${isolated(min)} یا بیشتر باشد`,
  atMost: (max: string) => `مقدار باید ${isolated(max)} یا کمتر باشد`,
  minLength: (count: number) => `لطفاً دست کم ${isolated(String(count))} حرف وارد کنید`,
  maxLength: (count: number) => `لطفاً بیشتر از ${isolated(String(count))} حرف وارد نکنید`,
  pattern: 'لطفاً قالب خواسته شده را رعایت کنید',
  valid: 'لطفاً یک مقدار درست وارد کنید',
};

function isCheckedField(target: EventTarget | null): target is CheckedField {
  return target instanceof HTMLInputElement || target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement;
}

function missingText(field: CheckedField): string {
  if (field instanceof HTMLSelectElement) return fieldMessageTexts.pick;
  if (field instanceof HTMLInputElement) {
    if (field.type === 'checkbox' || field.type === 'radio') return fieldMessageTexts.tick;
    if (field.type === 'file') return fieldMessageTexts.file;
  }
  return fieldMessageTexts.fill;
}

/** Why the field is refused, in Dari, or empty when only a custom validity (or nothing) refuses it. */
export function fieldMessage(field: CheckedField): string {
  const v = field.validity;
  // A required number field holding a text that is no number is flagged as empty too, and it is not.
  if (v.badInput) return field.type === 'number' ? fieldMessageTexts.number : fieldMessageTexts.valid;
  if (v.valueMissing) return missingText(field);
  if (field.dataset.refusal) return field.dataset.refusal;
  if (v.typeMismatch) return field.type === 'email' ? fieldMessageTexts.email : field.type === 'url' ? fieldMessageTexts.url : fieldMessageTexts.valid;
  if (v.rangeUnderflow) return fieldMessageTexts.atLeast((field as HTMLInputElement).min);
  if (v.rangeOverflow) return fieldMessageTexts.atMost((field as HTMLInputElement).max);
  if (v.stepMismatch) return fieldMessageTexts.valid;
  if (v.tooShort) return fieldMessageTexts.minLength((field as HTMLInputElement).minLength);
  if (v.tooLong) return fieldMessageTexts.maxLength((field as HTMLInputElement).maxLength);
  if (v.patternMismatch) return fieldMessageTexts.pattern;
  return '';
}

/**
 * Sets the field's Dari message while it is refused, clears it once it is not. The message
 * is worked out from the other validity flags first, so a bubble on show changes from one
 * Dari text to the next and never passes through the engine's own.
 */
export function refreshFieldMessage(field: CheckedField): void {
  const message = field.willValidate ? fieldMessage(field) : '';
  const set = field.validity.customError;
  if (message === '') {
    if (set) field.setCustomValidity('');
  } else if (!set || field.validationMessage !== message) {
    field.setCustomValidity(message);
  }
}

function refreshForm(form: HTMLFormElement | null | undefined) {
  if (!form) return;
  for (const element of Array.from(form.elements)) if (isCheckedField(element) && element.validity.customError) refreshFieldMessage(element);
}

/**
 * Gives every refused field of the document its Dari message, from now until the returned
 * function is called. A form about to be sent (its submit button pressed, Enter in one of its
 * fields) has its messages brought up to date first, so a value the screen set by itself
 * since the last refusal is not refused again by a stale message.
 */
export function installFieldMessages(doc: Document = document): () => void {
  const onInvalid = (event: Event) => {
    if (isCheckedField(event.target)) refreshFieldMessage(event.target);
  };
  const onEdit = (event: Event) => {
    if (isCheckedField(event.target) && event.target.validity.customError) refreshFieldMessage(event.target);
  };
  const onClick = (event: Event) => {
    const target = event.target instanceof Element ? event.target : null;
    const button = target?.closest('button, input[type="submit"], input[type="image"]') as HTMLButtonElement | HTMLInputElement | null;
    if (button && button.type !== 'button' && button.type !== 'reset') refreshForm(button.form);
  };
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && event.target instanceof HTMLInputElement) refreshForm(event.target.form);
  };
  doc.addEventListener('invalid', onInvalid, true);
  doc.addEventListener('input', onEdit, true);
  doc.addEventListener('change', onEdit, true);
  doc.addEventListener('click', onClick, true);
  doc.addEventListener('keydown', onKey, true);
  return () => {
    doc.removeEventListener('invalid', onInvalid, true);
    doc.removeEventListener('input', onEdit, true);
    doc.removeEventListener('change', onEdit, true);
    doc.removeEventListener('click', onClick, true);
    doc.removeEventListener('keydown', onKey, true);
  };
}
