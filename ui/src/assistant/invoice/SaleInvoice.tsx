// The sale invoice: one sale as an A4 invoice in Dari, printed through the web view's
// print dialog, or sent as a short receipt to a network thermal printer.
import { useEffect, useState } from 'react';
import toast from 'react-hot-toast';
import QRCode from 'qrcode';
import { ChevronRight, FileText, Printer } from 'lucide-react';
import { getCompanySettings } from '../../commands/company';
import { printSaleReceiptThermal, DEFAULT_PRINTER_PORT } from '../../commands/printing';
import type { CompanySettings } from '../../commands/types';
import { formatNumber } from '../../shell/format';
import PrinterDialog from './PrinterDialog';
import { invoiceTexts as t } from './invoiceTexts';
import {
  buildReceiptPayload,
  costsTotal,
  currencySuffix,
  hasLineDiscount,
  issueDate,
  lineDiscount,
  loadThermalPrinterSettings,
  nameOf,
  orderDiscount,
  productBase,
  qrText,
  readPort,
  remaining,
  saveThermalPrinterSettings,
  serviceBase,
  subtotal,
  type InvoiceCustomer,
  type InvoiceSaleData,
  type Named,
} from './invoiceModel';

export interface SaleInvoiceProps {
  saleData: InvoiceSaleData;
  customer: InvoiceCustomer;
  products: Named[];
  units: Named[];
  payments: unknown[];
  currencyName?: string;
  companySettings: CompanySettings | null;
  onClose?: () => void;
}

const PRODUCT_INITIAL = 'Korvel'.charAt(0);
const FONT_STACK = "'IRANSans', Tahoma, 'Segoe UI', 'Arabic UI Display', Arial, sans-serif";

// The print media rules: no tool bar, a white page, the bare card at A4 width.
const PRINT_RULES = `
@media print {
  .invoice-toolbar { display: none !important; }
  .invoice-page { background: #fff !important; padding: 0 !important; margin: 0 !important; }
  .invoice-card { box-shadow: none !important; border: none !important; border-radius: 0 !important; width: 210mm !important; margin: 0 auto !important; }
  .invoice-card table { page-break-inside: auto; }
  .invoice-totals { break-inside: avoid; page-break-inside: avoid; }
}`;

const money = (value: number, suffix: string) => `${formatNumber(value)}${suffix}`;

export default function SaleInvoice(props: SaleInvoiceProps) {
  const { saleData, customer, products, units, currencyName, companySettings, onClose } = props;
  const { sale } = saleData;
  const [qrImage, setQrImage] = useState('');
  const [dialogOpen, setDialogOpen] = useState(false);
  const [ipText, setIpText] = useState('');
  const [portText, setPortText] = useState(String(DEFAULT_PRINTER_PORT));
  const [remember, setRemember] = useState(true);
  const [printing, setPrinting] = useState(false);
  const [ownSettings, setOwnSettings] = useState<CompanySettings | null>(null);

  const givenName = companySettings?.name;
  const givenLogo = companySettings?.logo;
  useEffect(() => {
    if (givenName || givenLogo) {
      setOwnSettings(null);
      return;
    }
    let current = true;
    getCompanySettings()
      .then((settings) => current && setOwnSettings(settings))
      .catch((error) => console.error('Failed to load company settings for invoice:', error));
    return () => {
      current = false;
    };
  }, [givenName, givenLogo]);

  useEffect(() => {
    let current = true;
    QRCode.toDataURL(qrText(sale, customer), { width: 200, margin: 2, color: { dark: '#1e3a8a', light: '#FFFFFF' } })
      .then((image) => current && setQrImage(image))
      .catch((error) => console.error('Error generating QR code:', error));
    return () => {
      current = false;
    };
  }, [saleData, customer, sale]);

  const company = companySettings ?? ownSettings;
  const suffix = currencySuffix(currencyName);
  const left = remaining(sale);
  const discountColumn = hasLineDiscount(saleData);
  const sub = subtotal(saleData);
  const discount = orderDiscount(sale);
  const costs = saleData.additional_costs ?? [];

  async function printThermalReceipt(address?: string, port?: number) {
    const ip = (address ?? ipText).trim();
    const chosenPort = port ?? (portText === '' ? DEFAULT_PRINTER_PORT : readPort(portText));
    if (!ip) {
      toast.error(t.noAddress);
      return;
    }
    setPrinting(true);
    try {
      const payload = buildReceiptPayload(saleData, customer, products, units, company, currencyName);
      await printSaleReceiptThermal(payload, ip, chosenPort ?? DEFAULT_PRINTER_PORT);
      toast.success(t.printed);
      if (dialogOpen && remember) saveThermalPrinterSettings(ip, chosenPort ?? DEFAULT_PRINTER_PORT);
      setDialogOpen(false);
    } catch (error) {
      toast.error(typeof error === 'string' && error !== '' ? error : t.printerFailed);
    } finally {
      setPrinting(false);
    }
  }

  function openPrinterSettings() {
    const saved = loadThermalPrinterSettings();
    setIpText(saved?.ip ?? '');
    setPortText(String(saved?.port ?? DEFAULT_PRINTER_PORT));
    setRemember(true);
    setDialogOpen(true);
  }

  function quickThermalPrint() {
    const saved = loadThermalPrinterSettings();
    if (saved) {
      void printThermalReceipt(saved.ip, saved.port);
      return;
    }
    setIpText('');
    setPortText(String(DEFAULT_PRINTER_PORT));
    setRemember(true);
    setDialogOpen(true);
  }

  const discountCell = (amount: number) => (amount > 0 ? `-${formatNumber(amount)}` : '—');
  let row = 0;

  return (
    <div className="invoice-page min-h-screen bg-slate-100 p-6" dir="rtl" style={{ fontFamily: FONT_STACK }}>
      <style>{PRINT_RULES}</style>
      <div className="invoice-toolbar mx-auto mb-6 flex max-w-[210mm] items-center justify-between gap-3">
        <div className="flex items-center gap-3">
          {onClose && (
            <button type="button" onClick={onClose} className="flex items-center gap-1 rounded-xl bg-white px-4 py-2 font-semibold text-gray-700 shadow hover:shadow-md">
              <ChevronRight size={18} />
              {t.close}
            </button>
          )}
          <h1 className="text-xl font-bold text-gray-900">{t.title}</h1>
        </div>
        <div className="flex items-center gap-3">
          <button type="button" onClick={() => window.print()} className="flex items-center gap-2 rounded-xl bg-blue-600 px-4 py-2 font-semibold text-white hover:bg-blue-700">
            <Printer size={18} />
            {t.printInvoice}
          </button>
          <button type="button" onClick={quickThermalPrint} disabled={printing} className="flex items-center gap-2 rounded-xl bg-slate-800 px-4 py-2 font-semibold text-white hover:bg-slate-900 disabled:opacity-50">
            <FileText size={18} />
            {printing ? t.printing : t.thermal}
          </button>
          <button type="button" onClick={openPrinterSettings} title={t.printerSetupTip} className="text-sm text-gray-600 underline hover:text-gray-900">
            {t.printerSetup}
          </button>
        </div>
      </div>

      <div className="invoice-card mx-auto w-[210mm] overflow-hidden rounded-2xl border border-slate-200 bg-white shadow-xl">
        <div className="h-[6px] bg-gradient-to-l from-[#1d4ed8] to-[#3b82f6]" />
        <div className="space-y-6 p-8">
          <header className="flex items-start justify-between gap-6">
            <div className="flex items-center gap-4">
              <div className="flex h-12 w-12 items-center justify-center overflow-hidden rounded-xl bg-blue-50">
                {company?.logo ? (
                  <img src={company.logo} alt="Logo" className="h-full w-full object-contain" />
                ) : (
                  <span className="text-2xl font-extrabold text-blue-700">{PRODUCT_INITIAL}</span>
                )}
              </div>
              <div>
                <span className="rounded-full bg-blue-50 px-3 py-1 text-xs font-semibold text-blue-700">{t.badge}</span>
                <h2 className="mt-1 text-2xl font-bold text-slate-900">{company?.name || t.companyPlaceholder}</h2>
                {company?.phone && <p className="text-sm text-slate-500">{`${company.phone} 📞`}</p>}
              </div>
            </div>
            <dl className="grid grid-cols-[auto_auto] gap-x-4 gap-y-1 text-sm">
              <dt className="text-slate-500">{t.invoiceNumber}</dt>
              <dd className="font-bold text-slate-900">#{sale.id}</dd>
              <dt className="text-slate-500">{t.issueDate}</dt>
              <dd className="font-bold text-slate-900">{issueDate(sale.date)}</dd>
              <dt className="text-slate-500">{t.status}</dt>
              <dd className={`font-bold ${left > 0 ? 'text-amber-600' : 'text-emerald-600'}`}>{left > 0 ? t.hasRemaining : t.settled}</dd>
            </dl>
          </header>

          <div className="grid grid-cols-2 gap-4">
            <section className="rounded-xl border border-slate-200 p-4">
              <h3 className="mb-2 text-sm font-semibold text-slate-500">{t.customerCard}</h3>
              <p className="font-bold text-slate-900">{customer.full_name}</p>
              {customer.phone && <p className="text-sm text-slate-600">{t.phone}{customer.phone}</p>}
              {customer.address && <p className="text-sm text-slate-600">{t.address}{customer.address}</p>}
            </section>
            <section className="rounded-xl border border-slate-200 p-4">
              <h3 className="mb-2 text-sm font-semibold text-slate-500">{t.sellerCard}</h3>
              <p className="font-bold text-slate-900">{company?.name || t.sellerPlaceholder}</p>
              <p className="text-sm text-slate-600">{company?.address || t.sellerAddressPlaceholder}</p>
            </section>
          </div>

          <table className="w-full border-collapse text-sm">
            <thead>
              <tr className="bg-slate-50 text-slate-600">
                <th className="w-[60px] p-2 text-center">#</th>
                <th className="p-2 text-right">{t.description}</th>
                <th className="w-[100px] p-2 text-center">{t.unit}</th>
                <th className="w-[100px] p-2 text-center">{t.quantity}</th>
                <th className="w-[140px] p-2 text-right">{t.unitPrice}{suffix}</th>
                {discountColumn && <th className="w-[100px] p-2 text-right">{t.discount}{suffix}</th>}
                <th className="w-[160px] p-2 text-right">{t.lineTotal}{suffix}</th>
              </tr>
            </thead>
            <tbody>
              {saleData.items.map((line) => (
                <tr key={`p${line.id}`} className="border-b border-slate-100">
                  <td className="p-2 text-center">{++row}</td>
                  <td className="p-2">{nameOf(products, line.product_id)}</td>
                  <td className="p-2 text-center">{nameOf(units, line.unit_id)}</td>
                  <td className="p-2 text-center">{formatNumber(line.amount)}</td>
                  <td className="p-2">{money(line.per_price, suffix)}</td>
                  {discountColumn && <td className="p-2">{discountCell(lineDiscount(line, productBase(line)))}</td>}
                  <td className="p-2 font-bold text-blue-700">{formatNumber(line.total)}</td>
                </tr>
              ))}
              {saleData.service_items.map((line) => (
                <tr key={`s${line.id}`} className="border-b border-slate-100 bg-[#f0fdf4]">
                  <td className="p-2 text-center">{++row}</td>
                  <td className="p-2">{`${line.name}${t.service}`}</td>
                  <td className="p-2 text-center">—</td>
                  <td className="p-2 text-center">{formatNumber(line.quantity)}</td>
                  <td className="p-2">{money(line.price, suffix)}</td>
                  {discountColumn && <td className="p-2">{discountCell(lineDiscount(line, serviceBase(line)))}</td>}
                  <td className="p-2 font-bold text-blue-700">{formatNumber(line.total)}</td>
                </tr>
              ))}
            </tbody>
          </table>

          {(sub > 0 || discount > 0) && (
            <div className="mr-auto w-72 space-y-1 rounded-xl bg-slate-50 p-4 text-sm">
              <div className="flex justify-between">
                <span>{t.subtotal}</span>
                <span className="font-semibold">{money(sub, suffix)}</span>
              </div>
              {discount > 0 && (
                <div className="flex justify-between text-[#b45309]">
                  <span>{t.orderDiscount}</span>
                  <span className="font-semibold">-{money(discount, suffix)}</span>
                </div>
              )}
            </div>
          )}

          {costs.length > 0 && (
            <section>
              <h3 className="mb-2 font-semibold text-slate-700">{t.costs}</h3>
              <table className="w-full border-collapse text-sm">
                <thead>
                  <tr className="bg-slate-50 text-slate-600">
                    <th className="w-[60px] p-2 text-center">#</th>
                    <th className="p-2 text-right">{t.costName}</th>
                    <th className="p-2 text-right">{t.costAmount}{suffix}</th>
                  </tr>
                </thead>
                <tbody>
                  {costs.map((cost, index) => (
                    <tr key={cost.id} className="border-b border-slate-100">
                      <td className="p-2 text-center">{index + 1}</td>
                      <td className="p-2">{cost.name}</td>
                      <td className="p-2">{money(cost.amount, suffix)}</td>
                    </tr>
                  ))}
                  <tr className="font-bold">
                    <td className="p-2" colSpan={2}>{t.costsTotal}</td>
                    <td className="p-2">{money(costsTotal(costs), suffix)}</td>
                  </tr>
                </tbody>
              </table>
            </section>
          )}

          <div className="flex items-start justify-between gap-6">
            <div className="flex-1">
              {sale.notes && (
                <>
                  <h3 className="mb-2 font-semibold text-slate-700">{t.notes}</h3>
                  <p className="rounded-xl border border-dashed border-slate-300 p-3 text-sm text-slate-600">{sale.notes}</p>
                </>
              )}
            </div>
            <div className="invoice-totals w-80 space-y-2 rounded-2xl bg-[#0f172a] p-5 text-sm text-slate-200">
              <div className="flex justify-between"><span>{t.total}</span><span>{money(sale.total_amount, suffix)}</span></div>
              <div className="flex justify-between"><span>{t.paid}</span><span>{money(sale.paid_amount, suffix)}</span></div>
              {left > 0 && (
                <div className="flex justify-between"><span>{t.balance}</span><span>{money(left, suffix)}</span></div>
              )}
              <div className="flex justify-between border-t border-slate-700 pt-2 text-lg font-bold text-[#60a5fa]">
                <span>{t.payable}</span>
                <span>{money(sale.total_amount, suffix)}</span>
              </div>
            </div>
          </div>
        </div>

        <footer className="flex items-end justify-between gap-6 border-t border-slate-100 p-8">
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

      {dialogOpen && (
        <PrinterDialog
          ip={ipText}
          port={portText}
          remember={remember}
          printing={printing}
          onIp={setIpText}
          onPort={setPortText}
          onRemember={setRemember}
          onPrint={() => void printThermalReceipt()}
          onCancel={() => setDialogOpen(false)}
        />
      )}
    </div>
  );
}
