// How many line rows go on each printed sheet of an invoice. The engine cuts a table row in
// two at a sheet's edge and draws the header once only, so the invoice prints its lines as
// one table per sheet, each with its header, cut where the rows measured on screen say.

/**
 * The height of one A4 sheet in the card's own pixels: the printout shrinks the 210 mm card
 * to the sheet's printable width, so a sheet holds 297/210 of the card's width, less what
 * margins take. Kept below that so that a letter sheet, a little shorter, holds it too.
 */
export const SHEET_HEIGHT = 1020;

export interface LineMeasures {
  /** Where the table starts, from the top of the card. */
  top: number;
  /** The header row's height. */
  head: number;
  /** Each line row's height, in order. */
  rows: number[];
}

/**
 * The number of rows on each sheet, first sheet first: as many as fit under the header,
 * below what comes before the table on the first sheet and from the top on the next ones.
 * A row taller than a sheet stands alone. Always at least one table, if only of no rows.
 */
export function rowsPerSheet({ top, head, rows }: LineMeasures, sheet = SHEET_HEIGHT): number[] {
  const counts: number[] = [];
  let used = top + head;
  let count = 0;
  for (const height of rows) {
    if (count > 0 && used + height > sheet) {
      counts.push(count);
      count = 0;
      used = head;
    }
    used += height;
    count += 1;
  }
  if (count > 0 || counts.length === 0) counts.push(count);
  return counts;
}
