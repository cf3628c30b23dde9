// The foot of the invoice's body: its notes, and the dark card of totals that ends on the
// amount payable (kept whole across a page break in print).
import type { InvoiceScheme } from './invoiceSchemes';
import { invoiceTexts as t } from './invoiceTexts';

export interface TotalsRow {
  label: string;
  value: string;
  /** Classes the row adds to its own. */
  classes?: string;
}

export interface InvoiceClosingProps {
  notes: string | null | undefined;
  rows: TotalsRow[];
  payable: string;
  scheme: InvoiceScheme;
}

export default function InvoiceClosing({ notes, rows, payable, scheme }: InvoiceClosingProps) {
  return (
    <div className="flex items-start justify-between gap-6">
      <div className="flex-1">
        {notes && (
          <>
            <h3 className="mb-2 font-semibold text-slate-700">{t.notes}</h3>
            <p className="rounded-xl border border-dashed border-slate-300 p-3 text-sm text-slate-600">{notes}</p>
          </>
        )}
      </div>
      <div className="invoice-totals w-80 space-y-2 rounded-2xl bg-[#0f172a] p-5 text-sm text-slate-200" data-invoice-totals>
        {rows.map(({ label, value, classes }) => (
          <div key={label} className={classes ? `flex justify-between ${classes}` : 'flex justify-between'}>
            <span>{label}</span>
            <span>{value}</span>
          </div>
        ))}
        <div className={`flex justify-between border-t border-slate-700 pt-2 text-lg font-bold ${scheme.payable}`}>
          <span>{t.payable}</span>
          <span>{payable}</span>
        </div>
      </div>
    </div>
  );
}
