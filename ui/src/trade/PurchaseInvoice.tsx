// One purchase as an A4 purchase invoice, printed through the web view's print dialog.
import InvoiceClosing from '../kit/invoice/InvoiceClosing';
import InvoiceCosts from '../kit/invoice/InvoiceCosts';
import InvoiceFrame from '../kit/invoice/InvoiceFrame';
import InvoiceHeader from '../kit/invoice/InvoiceHeader';
import InvoiceLines from '../kit/invoice/InvoiceLines';
import InvoiceParties from '../kit/invoice/InvoiceParties';
import { purchaseScheme as scheme } from '../kit/invoice/invoiceSchemes';
import { currencySuffix, nameOf, type Named } from '../kit/invoice/invoiceModel';
import { useInvoiceCompany } from '../kit/invoice/useInvoiceCompany';
import type { CompanySettings } from '../commands/types';
import { formatNumber } from '../kit/format';
import type { SelectedPurchase } from './PurchaseDetailDialog';
import { purchaseQrText } from './purchaseFigures';

export interface InvoiceSupplier {
  full_name: string;
  phone?: string | null;
  address?: string | null;
}

export interface PurchaseInvoiceProps {
  detail: SelectedPurchase;
  supplier: InvoiceSupplier;
  products: Named[];
  units: Named[];
  companySettings: CompanySettings | null;
  currencyName?: string;
  onClose?: () => void;
}

export default function PurchaseInvoice({ detail, supplier, products, units, companySettings, currencyName, onClose }: PurchaseInvoiceProps) {
  const { purchase, items, additional_costs: costs } = detail;
  const company = useInvoiceCompany(companySettings);
  const suffix = currencySuffix(currencyName);
  const money = (value: number) => `${formatNumber(value)}${suffix}`;

  return (
    <InvoiceFrame title="فاکتور خرید" scheme={scheme} qrText={purchaseQrText(purchase, supplier.full_name)} onClose={onClose}>
      <InvoiceHeader
        company={company}
        scheme={scheme}
        badge="فاکتور خرید رسمی"
        number={purchase.id}
        date={purchase.date}
        status="تکمیل شده"
        statusClass="text-emerald-600"
      />
      <InvoiceParties partyTitle="فروشنده (تامین کننده)" party={supplier} companyTitle="خریدار (شرکت شما)" company={company} />

      <InvoiceLines
        className="w-full border-collapse text-sm"
        head={
          <tr className="bg-slate-50 text-slate-600">
            <th className="w-[60px] p-2 text-right">#</th>
            <th className="p-2 text-right">شرح کالا / خدمات</th>
            <th className="w-[100px] p-2 text-right">واحد</th>
            <th className="w-[100px] p-2 text-right">تعداد</th>
            <th className="w-[140px] p-2 text-left">فی (واحد){suffix}</th>
            <th className="w-[160px] p-2 text-left">مبلغ کل{suffix}</th>
          </tr>
        }
        rows={items.map((line, n) => (
          <tr key={line.id} className="border-b border-slate-100">
            <td className="p-2">{n + 1}</td>
            <td className="p-2">{nameOf(products, line.product_id)}</td>
            <td className="p-2">{nameOf(units, line.unit_id)}</td>
            <td className="p-2">{formatNumber(line.amount)}</td>
            <td className="p-2 text-left">{money(line.per_price)}</td>
            <td className="p-2 text-left font-bold text-emerald-700">{money(line.total)}</td>
          </tr>
        ))}
      />

      {costs.length > 0 && <InvoiceCosts costs={costs} suffix={suffix} scheme={scheme} />}

      <InvoiceClosing
        notes={purchase.notes}
        rows={[
          { label: 'جمع کل', value: money(purchase.total_amount) },
          { label: 'مالیات و عوارض', value: '0', classes: 'opacity-60' },
        ]}
        payable={money(purchase.total_amount)}
        scheme={scheme}
      />
    </InvoiceFrame>
  );
}
