// An invoice's line table, drawn as one table per printed sheet (see invoiceSheets): on
// screen they read as one table, the later headers hidden; in print each starts a sheet.
import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { rowsPerSheet } from './invoiceSheets';

export interface InvoiceLinesProps {
  /** The header row. */
  head: ReactNode;
  /** The line rows, each a table row with its key. */
  rows: ReactNode[];
  className: string;
}

const sameCounts = (a: number[], b: number[]) => a.length === b.length && a.every((n, i) => n === b[i]);

export default function InvoiceLines({ head, rows, className }: InvoiceLinesProps) {
  const box = useRef<HTMLDivElement>(null);
  const [counts, setCounts] = useState<number[]>([rows.length]);

  useLayoutEffect(() => {
    const lines = box.current;
    if (!lines) return undefined;
    const measure = () => {
      const card = lines.closest<HTMLElement>('.invoice-card');
      if (!card) return;
      // The page may still be scaling in: its drawn sizes, divided by that scale, are its own.
      const scale = card.getBoundingClientRect().height / card.offsetHeight || 1;
      const height = (element: Element | null) => (element ? element.getBoundingClientRect().height / scale : 0);
      const next = rowsPerSheet({
        top: (lines.getBoundingClientRect().top - card.getBoundingClientRect().top) / scale,
        head: height(lines.querySelector('thead')),
        rows: Array.from(lines.querySelectorAll('tbody > tr'), height),
      });
      setCounts((current) => (sameCounts(current, next) ? current : next));
    };
    measure();
    // The rows change height when the invoice's font arrives.
    const card = lines.closest('.invoice-card');
    if (typeof ResizeObserver === 'undefined' || !card) return undefined;
    const observer = new ResizeObserver(measure);
    observer.observe(card);
    return () => observer.disconnect();
  }, [rows.length]);

  let start = 0;
  const sheets = (counts.reduce((a, b) => a + b, 0) === rows.length ? counts : [rows.length]).map((count) => {
    const part = rows.slice(start, start + count);
    start += count;
    return part;
  });
  return (
    <div ref={box} className="invoice-lines" data-invoice-lines>
      {sheets.map((part, i) => (
        <table key={i} className={i === 0 ? className : `${className} invoice-lines-next`}>
          <thead aria-hidden={i > 0 || undefined}>{head}</thead>
          <tbody>{part}</tbody>
        </table>
      ))}
    </div>
  );
}
