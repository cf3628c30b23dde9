/**
 * A name in a list or in a dialog's lines (a party, a product, a service, an employee, an
 * account). Where its column is narrow it wraps onto three lines at most and is cut there with "…",
 * the whole text in its title, so that however long it is its table keeps to its box and the
 * amounts and actions beside it stay whole. It keeps 6 rem, so it never shrinks to a sliver,
 * and a word longer than its line breaks anywhere rather than widening the column.
 */
export default function NameText({ text, className = '' }: { text: string; className?: string }) {
  return (
    <span title={text} className={`line-clamp-3 min-w-24 whitespace-normal wrap-anywhere ${className}`}>
      {text}
    </span>
  );
}
