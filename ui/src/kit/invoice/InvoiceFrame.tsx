// The A4 page both invoices are drawn on: the tool bar above the card (hidden in print),
// the card with its coloured stripe, and its footer of signatures and the QR code.
import type { ReactNode } from 'react';
import { ChevronRight, Printer } from 'lucide-react';
import type { InvoiceScheme } from './invoiceSchemes';
import { INVOICE_RULES } from './invoiceRules';
import { invoiceTexts as t } from './invoiceTexts';
import { useQrImage } from './useQrImage';

export interface InvoiceFrameProps {
  title: string;
  scheme: InvoiceScheme;
  qrText: string;
  onClose?: () => void;
  /** Tool-bar buttons after the print button. */
  actions?: ReactNode;
  /** What stands over the page, such as a dialog. */
  overlay?: ReactNode;
  children: ReactNode;
}

// The app's own symbols face stands right after IRANSans, so that the symbols IRANSans lacks
// (" 📞", "—", "•") show and print alike on every machine.
const FONT_STACK = "'IRANSans', KorvelSymbols, Tahoma, 'Segoe UI', 'Arabic UI Display', Arial, sans-serif";
// The regular and bold IRANSans faces, loaded by the invoice itself so that it shows and
// prints in them whatever font the app is set to. Every weight the invoice asks for has a
// face: up to 500 the regular one, from 600 the bold one (see INVOICE_RULES).
const FONT_SHEETS = ['/fonts/400.css', '/fonts/700.css'];

export default function InvoiceFrame({ title, scheme, qrText, onClose, actions, overlay, children }: InvoiceFrameProps) {
  const qrImage = useQrImage(qrText, scheme.qrColour);
  const print = (
    <button
      type="button"
      onClick={() => window.print()}
      className={`flex items-center gap-2 rounded-xl ${scheme.button} px-4 py-2 font-semibold text-white ${scheme.buttonHover}`}
    >
      <Printer size={18} />
      {t.printInvoice}
    </button>
  );

  return (
    <div className="invoice-page min-h-screen bg-slate-100 p-6" dir="rtl" style={{ fontFamily: FONT_STACK }}>
      {FONT_SHEETS.map((sheet) => (
        <link key={sheet} rel="stylesheet" href={sheet} />
      ))}
      <style>{INVOICE_RULES}</style>
      <div className="invoice-toolbar mx-auto mb-6 flex max-w-[210mm] items-center justify-between gap-3">
        <div className="flex items-center gap-3">
          {onClose && (
            <button type="button" onClick={onClose} className="flex items-center gap-1 rounded-xl bg-white px-4 py-2 font-semibold text-gray-700 shadow hover:shadow-md">
              <ChevronRight size={18} />
              {t.close}
            </button>
          )}
          <h1 className="text-xl font-bold text-gray-900">{title}</h1>
        </div>
        {actions ? (
          <div className="flex items-center gap-3">
            {print}
            {actions}
          </div>
        ) : (
          print
        )}
      </div>

      <div className="invoice-card mx-auto w-[210mm] overflow-hidden rounded-2xl border border-slate-200 bg-white shadow-xl">
        <div className={`h-[6px] bg-gradient-to-l ${scheme.stripe}`} />
        <div className="space-y-6 p-8">{children}</div>

        <footer className="invoice-closing flex items-end justify-between gap-6 border-t border-slate-100 p-8">
          {[t.sellerSignature, t.buyerSignature].map((caption) => (
            <div key={caption} className="w-48 text-center">
              <div className="mb-2 h-[80px] border-b border-slate-400" />
              <span className="text-xs text-slate-500">{caption}</span>
            </div>
          ))}
          <div className="flex items-center gap-3">
            {qrImage && <img src={qrImage} alt="QR" className="h-10 w-10" />}
            <div>
              <p className="text-xs font-semibold text-slate-700">{t.authenticity}</p>
              <p className="text-xs text-slate-500">{t.scan}</p>
            </div>
          </div>
        </footer>
      </div>
      {overlay}
    </div>
  );
}
