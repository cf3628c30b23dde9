// One purchase as an A4 purchase invoice, printed through the web view's print dialog.
import { useEffect, useState } from 'react';
import QRCode from 'qrcode';
import { ChevronRight, Printer } from 'lucide-react';
import { getCompanySettings } from '../commands/company';
import type { CompanySettings } from '../commands/types';
import { costsTotal, currencySuffix, issueDate, nameOf, type Named } from '../assistant/invoice/invoiceModel';
import { formatNumber } from '../shell/format';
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

const PRODUCT_INITIAL = 'Korvel'.charAt(0);
const FONT_STACK = "'IRANSans', Tahoma, 'Segoe UI', 'Arabic UI Display', Arial, sans-serif";

const PRINT_RULES = `
@media print {
  .invoice-toolbar { display: none !important; }
  .invoice-page { background: #fff !important; padding: 0 !important; margin: 0 !important; }
  .invoice-card { box-shadow: none !important; border: none !important; border-radius: 0 !important; width: 210mm !important; margin: 0 auto !important; }
  .invoice-card table { page-break-inside: auto; }
  .invoice-totals { break-inside: avoid; page-break-inside: avoid; }
}`;

/** The company settings given, or read once when none were given. */
function useCompany(given: CompanySettings | null): CompanySettings | null {
  const [own, setOwn] = useState<CompanySettings | null>(null);
  useEffect(() => {
    if (given) return;
    let current = true;
    getCompanySettings()
      .then((settings) => current && setOwn(settings))
      .catch((error) => console.error('Failed to load company settings for invoice:', error));
    return () => {
      current = false;
    };
  }, [given]);
  return given ?? own;
}

export default function PurchaseInvoice({ detail, supplier, products, units, companySettings, currencyName, onClose }: PurchaseInvoiceProps) {
  const { purchase, items, additional_costs: costs } = detail;
  const company = useCompany(companySettings);
  const [qrImage, setQrImage] = useState('');
  const suffix = currencySuffix(currencyName);
  const money = (value: number) => `${formatNumber(value)}${suffix}`;

  const supplierName = supplier.full_name;
  useEffect(() => {
    let current = true;
    QRCode.toDataURL(purchaseQrText(purchase, supplierName), { width: 200, margin: 2, color: { dark: '#065f46', light: '#FFFFFF' } })
      .then((image) => current && setQrImage(image))
      .catch((error) => {
        console.error('Error generating QR code:', error);
        if (current) setQrImage('');
      });
    return () => {
      current = false;
    };
  }, [purchase, supplierName]);

  return (
    <div className="invoice-page min-h-screen bg-slate-100 p-6" dir="rtl" style={{ fontFamily: FONT_STACK }}>
      <link rel="stylesheet" href="/fonts/400.css" />
      <style>{PRINT_RULES}</style>
      <div className="invoice-toolbar mx-auto mb-6 flex max-w-[210mm] items-center justify-between gap-3">
        <div className="flex items-center gap-3">
          {onClose && (
            <button type="button" onClick={onClose} className="flex items-center gap-1 rounded-xl bg-white px-4 py-2 font-semibold text-gray-700 shadow hover:shadow-md">
              <ChevronRight size={18} />
              بستن
            </button>
          )}
          <h1 className="text-xl font-bold text-gray-900">فاکتور خرید</h1>
        </div>
        <button type="button" onClick={() => window.print()} className="flex items-center gap-2 rounded-xl bg-emerald-600 px-4 py-2 font-semibold text-white hover:bg-emerald-700">
          <Printer size={18} />
          چاپ فاکتور
        </button>
      </div>

      <div className="invoice-card mx-auto w-[210mm] overflow-hidden rounded-2xl border border-slate-200 bg-white shadow-xl">
        <div className="h-[6px] bg-gradient-to-l from-[#047857] to-[#10b981]" />
        <div className="space-y-6 p-8">
          <header className="flex items-start justify-between gap-6">
            <div className="flex items-center gap-4">
              <div className="flex h-12 w-12 items-center justify-center overflow-hidden rounded-xl bg-emerald-50">
                {company?.logo ? (
                  <img src={company.logo} alt="Logo" className="h-full w-full object-contain" />
                ) : (
                  <span className="text-2xl font-extrabold text-emerald-700">{PRODUCT_INITIAL}</span>
                )}
              </div>
              <div>
                <span className="rounded-full bg-emerald-50 px-3 py-1 text-xs font-semibold text-emerald-700">فاکتور خرید رسمی</span>
                <h2 className="mt-1 text-2xl font-bold text-slate-900">{company?.name || 'نام شرکت شما'}</h2>
                {company?.phone && <p className="text-sm text-slate-500">{`${company.phone} 📞`}</p>}
              </div>
            </div>
            <dl className="grid grid-cols-[auto_auto] gap-x-4 gap-y-1 text-sm">
              <dt className="text-slate-500">شماره فاکتور</dt>
              <dd className="font-bold text-slate-900">#{purchase.id}</dd>
              <dt className="text-slate-500">تاریخ صدور</dt>
              <dd className="font-bold text-slate-900">{issueDate(purchase.date)}</dd>
              <dt className="text-slate-500">وضعیت</dt>
              <dd className="font-bold text-emerald-600">تکمیل شده</dd>
            </dl>
          </header>

          <div className="grid grid-cols-2 gap-4">
            <section className="rounded-xl border border-slate-200 p-4">
              <h3 className="mb-2 text-sm font-semibold text-slate-500">فروشنده (تامین کننده)</h3>
              <p className="font-bold text-slate-900">{supplier.full_name}</p>
              {supplier.phone && <p className="text-sm text-slate-600">تماس: {supplier.phone}</p>}
              {supplier.address && <p className="text-sm text-slate-600">آدرس: {supplier.address}</p>}
            </section>
            <section className="rounded-xl border border-slate-200 p-4">
              <h3 className="mb-2 text-sm font-semibold text-slate-500">خریدار (شرکت شما)</h3>
              <p className="font-bold text-slate-900">{company?.name || 'شرکت مرکزی'}</p>
              <p className="text-sm text-slate-600">{company?.address || 'آدرس شرکت در تنظیمات ثبت نشده است.'}</p>
            </section>
          </div>

          <table className="w-full border-collapse text-sm" data-invoice-lines>
            <thead>
              <tr className="bg-slate-50 text-slate-600">
                <th className="w-[60px] p-2 text-right">#</th>
                <th className="p-2 text-right">شرح کالا / خدمات</th>
                <th className="w-[100px] p-2 text-right">واحد</th>
                <th className="w-[100px] p-2 text-right">تعداد</th>
                <th className="w-[140px] p-2 text-left">فی (واحد){suffix}</th>
                <th className="w-[160px] p-2 text-left">مبلغ کل{suffix}</th>
              </tr>
            </thead>
            <tbody>
              {items.map((line, n) => (
                <tr key={line.id} className="border-b border-slate-100">
                  <td className="p-2">{n + 1}</td>
                  <td className="p-2">{nameOf(products, line.product_id)}</td>
                  <td className="p-2">{nameOf(units, line.unit_id)}</td>
                  <td className="p-2">{formatNumber(line.amount)}</td>
                  <td className="p-2 text-left">{money(line.per_price)}</td>
                  <td className="p-2 text-left font-bold text-emerald-700">{money(line.total)}</td>
                </tr>
              ))}
            </tbody>
          </table>

          {costs.length > 0 && (
            <section>
              <h3 className="mb-2 font-semibold text-slate-700">هزینههای اضافی</h3>
              <table className="w-full border-collapse text-sm" data-invoice-costs>
                <thead>
                  <tr className="bg-slate-50 text-slate-600">
                    <th className="w-[60px] p-2 text-right">#</th>
                    <th className="p-2 text-right">شرح</th>
                    <th className="p-2 text-left">مبلغ{suffix}</th>
                  </tr>
                </thead>
                <tbody>
                  {costs.map((cost, n) => (
                    <tr key={cost.id} className="border-b border-slate-100">
                      <td className="p-2">{n + 1}</td>
                      <td className="p-2">{cost.name}</td>
                      <td className="p-2 text-left">{money(cost.amount)}</td>
                    </tr>
                  ))}
                  <tr className="font-bold">
                    <td className="p-2" colSpan={2}>
                      جمع هزینههای اضافی
                    </td>
                    <td className="p-2 text-left">{money(costsTotal(costs))}</td>
                  </tr>
                </tbody>
              </table>
            </section>
          )}

          <div className="flex items-start justify-between gap-6">
            <div className="flex-1">
              {purchase.notes && (
                <>
                  <h3 className="mb-2 font-semibold text-slate-700">توضیحات:</h3>
                  <p className="rounded-xl border border-dashed border-slate-300 p-3 text-sm text-slate-600">{purchase.notes}</p>
                </>
              )}
            </div>
            <div className="invoice-totals w-80 space-y-2 rounded-2xl bg-[#0f172a] p-5 text-sm text-slate-200" data-invoice-totals>
              <div className="flex justify-between">
                <span>جمع کل</span>
                <span>{money(purchase.total_amount)}</span>
              </div>
              <div className="flex justify-between opacity-60">
                <span>مالیات و عوارض</span>
                <span>0</span>
              </div>
              <div className="flex justify-between border-t border-slate-700 pt-2 text-lg font-bold text-[#34d399]">
                <span>مبلغ قابل پرداخت</span>
                <span>{money(purchase.total_amount)}</span>
              </div>
            </div>
          </div>
        </div>

        <footer className="flex items-end justify-between gap-6 border-t border-slate-100 p-8">
          {['مهر و امضای فروشنده', 'مهر و امضای خریدار'].map((caption) => (
            <div key={caption} className="w-48 text-center">
              <div className="mb-2 h-[80px] border-b border-slate-400" />
              <span className="text-xs text-slate-500">{caption}</span>
            </div>
          ))}
          <div className="flex items-center gap-3">
            {qrImage && <img src={qrImage} alt="QR" className="h-10 w-10" />}
            <div>
              <p className="text-xs font-semibold text-slate-700">اصالت سنجی</p>
              <p className="text-xs text-slate-500">اسکن کنید</p>
            </div>
          </div>
        </footer>
      </div>
    </div>
  );
}
