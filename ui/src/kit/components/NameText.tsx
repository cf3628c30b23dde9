/** How a free text keeps to its column: it wraps, keeps 6 rem, and a word longer than its line breaks. */
export const wrapsInColumn = 'min-w-24 whitespace-normal wrap-anywhere';

/**
 * A name in a list or in a dialog's lines (a party, a product, a service, an employee, an
 * account, a user's e-mail), its whole text in its title. Where its column is narrow it wraps
 * onto more lines, so that however long it is its table keeps to its box and the amounts and
 * actions beside it stay whole. It keeps 6 rem, so it never shrinks to a sliver, and a word
 * longer than its line breaks anywhere rather than widening the column. A description beside a
 * name takes one line (`lines={1}`), cut there with "…". A Latin text (an e-mail, "@name") reads
 * left to right with `ltr`.
 */
export default function NameText({ text, lines, ltr, className = '' }: { text: string; lines?: 1; ltr?: boolean; className?: string }) {
  return (
    <span title={text} dir={ltr ? 'ltr' : undefined} className={`${lines === 1 ? 'line-clamp-1' : 'block'} ${wrapsInColumn} ${className}`}>
      {text}
    </span>
  );
}
