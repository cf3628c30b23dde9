// The invoice's letterhead: the company's logo (or the product's initial), its name and
// phone under the invoice's badge, and the invoice's number, date and status.
import type { CompanySettings } from '../../commands/types';
import { usePrintedImage } from '../printedImage';
import { issueDate } from './invoiceModel';
import type { InvoiceScheme } from './invoiceSchemes';
import { invoiceTexts as t } from './invoiceTexts';

export interface InvoiceHeaderProps {
  company: CompanySettings | null;
  scheme: InvoiceScheme;
  badge: string;
  number: number;
  date: string;
  status: string;
  statusClass: string;
}

const PRODUCT_INITIAL = 'Korvel'.charAt(0);

const LOGO_BOX = 48;

export default function InvoiceHeader({ company, scheme, badge, number, date, status, statusClass }: InvoiceHeaderProps) {
  const logo = usePrintedImage(company?.logo, LOGO_BOX);
  return (
    <header className="flex items-start justify-between gap-6">
      <div className="flex items-center gap-4">
        <div className={`flex h-12 w-12 items-center justify-center overflow-hidden rounded-xl ${scheme.soft}`}>
          {logo ? (
            <img src={logo} alt="Logo" className="h-full w-full object-contain" />
          ) : (
            <span className={`text-2xl font-extrabold ${scheme.strong}`}>{PRODUCT_INITIAL}</span>
          )}
        </div>
        <div>
          <span className={`rounded-full ${scheme.soft} px-3 py-1 text-xs font-semibold ${scheme.strong}`}>{badge}</span>
          <h2 className="mt-1 text-2xl font-bold text-slate-900">{company?.name || t.companyPlaceholder}</h2>
          {company?.phone && <p className="text-sm text-slate-500">{`${company.phone} 📞`}</p>}
        </div>
      </div>
      <dl className="grid grid-cols-[auto_auto] gap-x-4 gap-y-1 text-sm">
        <dt className="text-slate-500">{t.invoiceNumber}</dt>
        <dd className="font-bold text-slate-900">#{number}</dd>
        <dt className="text-slate-500">{t.issueDate}</dt>
        <dd className="font-bold text-slate-900">{issueDate(date)}</dd>
        <dt className="text-slate-500">{t.status}</dt>
        <dd className={`font-bold ${statusClass}`}>{status}</dd>
      </dl>
    </header>
  );
}
