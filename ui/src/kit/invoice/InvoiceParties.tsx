// The two parties of an invoice side by side: the customer or supplier, then the company.
import type { CompanySettings } from '../../commands/types';
import type { InvoiceCustomer } from './invoiceModel';
import { invoiceTexts as t } from './invoiceTexts';

export interface InvoicePartiesProps {
  partyTitle: string;
  party: InvoiceCustomer;
  companyTitle: string;
  company: CompanySettings | null;
}

export default function InvoiceParties({ partyTitle, party, companyTitle, company }: InvoicePartiesProps) {
  return (
    <div className="grid grid-cols-2 gap-4">
      <section className="rounded-xl border border-slate-200 p-4">
        <h3 className="mb-2 text-sm font-semibold text-slate-500">{partyTitle}</h3>
        <p className="font-bold text-slate-900">{party.full_name}</p>
        {party.phone && <p className="text-sm text-slate-600">{t.phone}{party.phone}</p>}
        {party.address && <p className="text-sm text-slate-600">{t.address}{party.address}</p>}
      </section>
      <section className="rounded-xl border border-slate-200 p-4">
        <h3 className="mb-2 text-sm font-semibold text-slate-500">{companyTitle}</h3>
        <p className="font-bold text-slate-900">{company?.name || t.sellerPlaceholder}</p>
        <p className="text-sm text-slate-600">{company?.address || t.sellerAddressPlaceholder}</p>
      </section>
    </div>
  );
}
