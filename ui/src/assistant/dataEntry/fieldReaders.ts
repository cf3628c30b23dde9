// How the fields of an intent's data are read, whatever form the AI service wrote them in.

export const ENTITIES = ['currency', 'supplier', 'customer', 'unit', 'unit_group', 'expense_type', 'product'] as const;
export type Entity = (typeof ENTITIES)[number];

/** Lower-cased and trimmed; the two run-together spellings get their underscore. */
export function normalizeEntityName(name: string): string {
  const entity = name.trim().toLowerCase();
  if (entity === 'expensetype') return 'expense_type';
  if (entity === 'unitgroup') return 'unit_group';
  return entity;
}

export function readString(value: unknown): string {
  return value === null || value === undefined ? '' : String(value).trim();
}

/** A number stays; anything else is converted (a blank text gives 0); not a number gives null. */
export function readNumber(value: unknown): number | null {
  if (value === null || value === undefined) return null;
  if (typeof value === 'number') return Number.isNaN(value) ? null : value;
  const converted = Number(value);
  return Number.isNaN(converted) ? null : converted;
}

const TRUE_WORDS = ['1', 'true', 'yes', 'بله', 'آری'];

export function readBoolean(value: unknown): boolean {
  if (value === null || value === undefined) return false;
  if (typeof value === 'boolean') return value;
  if (typeof value === 'string') return TRUE_WORDS.includes(value.trim().toLowerCase());
  return Boolean(value);
}

/** A text field that the commands take as null when empty. */
export function readOptionalString(value: unknown): string | null {
  return readString(value) || null;
}
