/** A stored date-time written as the web view writes dates for fa-IR (Solar Hijri, Persian digits). */
export function faDate(text: string | null | undefined): string {
  if (!text) return '';
  // Stored texts carry a space between date and time, which not every engine parses.
  const date = new Date(text.includes('T') ? text : text.replace(' ', 'T'));
  return Number.isNaN(date.getTime()) ? text : date.toLocaleDateString('fa-IR');
}
