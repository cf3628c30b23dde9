// The sale invoice: one sale as an A4 invoice in Dari, printed through the web view's
// print dialog, or sent as a short receipt to a network thermal printer.
import { useState } from 'react';
import toast from 'react-hot-toast';
import { FileText } from 'lucide-react';
import { printSaleReceiptThermal, DEFAULT_PRINTER_PORT } from '../../commands/printing';
import type { CompanySettings } from '../../commands/types';
import { formatNumber, formatSigned } from '../../kit/format';
import InvoiceClosing from '../../kit/invoice/InvoiceClosing';
import InvoiceCosts from '../../kit/invoice/InvoiceCosts';
import InvoiceFrame from '../../kit/invoice/InvoiceFrame';
import InvoiceHeader from '../../kit/invoice/InvoiceHeader';
import InvoiceLines from '../../kit/invoice/InvoiceLines';
import InvoiceParties from '../../kit/invoice/InvoiceParties';
import PrinterDialog from './PrinterDialog';
import { saleScheme as scheme } from '../../kit/invoice/invoiceSchemes';
import { invoiceTexts as t } from '../../kit/invoice/invoiceTexts';
import { useInvoiceCompany } from '../../kit/invoice/useInvoiceCompany';
import {
  buildReceiptPayload,
  currencySuffix,
  hasLineDiscount,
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
} from '../../kit/invoice/invoiceModel';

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

const money = (value: number, suffix: string) => `${formatNumber(value)}${suffix}`;

export default function SaleInvoice(props: SaleInvoiceProps) {
  const { saleData, customer, products, units, currencyName, companySettings, onClose } = props;
  const { sale } = saleData;
  const [dialogOpen, setDialogOpen] = useState(false);
  const [ipText, setIpText] = useState('');
  const [portText, setPortText] = useState(String(DEFAULT_PRINTER_PORT));
  const [remember, setRemember] = useState(true);
  const [printing, setPrinting] = useState(false);
  const company = useInvoiceCompany(companySettings);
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

  // The sign stays on the left of the digits in a left-to-right run.
  const discountCell = (amount: number) => (amount > 0 ? <span dir="ltr">{formatSigned(-amount)}</span> : '—');
  let row = 0;

  return (
    <InvoiceFrame
      title={t.title}
      scheme={scheme}
      qrText={qrText(sale, customer)}
      onClose={onClose}
      actions={
        <>
          <button type="button" onClick={quickThermalPrint} disabled={printing} className="flex items-center gap-2 rounded-xl bg-slate-800 px-4 py-2 font-semibold text-white hover:bg-slate-900 disabled:opacity-50">
            <FileText size={18} />
            {printing ? t.printing : t.thermal}
          </button>
          <button type="button" onClick={openPrinterSettings} title={t.printerSetupTip} className="text-sm text-gray-600 underline hover:text-gray-900">
            {t.printerSetup}
          </button>
        </>
      }
      overlay={
        dialogOpen && (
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
        )
      }
    >
      <InvoiceHeader
        company={company}
        scheme={scheme}
        badge={t.badge}
        number={sale.id}
        date={sale.date}
        status={left > 0 ? t.hasRemaining : t.settled}
        statusClass={left > 0 ? 'text-amber-600' : 'text-emerald-600'}
      />
      <InvoiceParties partyTitle={t.customerCard} party={customer} companyTitle={t.sellerCard} company={company} />

      <InvoiceLines
        className="w-full border-collapse text-sm"
        head={
          <tr className="bg-slate-50 text-slate-600">
            <th className="w-[60px] p-2 text-center">#</th>
            <th className="p-2 text-right">{t.description}</th>
            <th className="w-[100px] p-2 text-center">{t.unit}</th>
            <th className="w-[100px] p-2 text-center">{t.quantity}</th>
            <th className="w-[140px] p-2 text-right">{t.unitPrice}{suffix}</th>
            {discountColumn && <th className="w-[100px] p-2 text-right">{t.discount}{suffix}</th>}
            <th className="w-[160px] p-2 text-right">{t.lineTotal}{suffix}</th>
          </tr>
        }
        rows={[
          ...saleData.items.map((line) => (
            <tr key={`p${line.id}`} className="border-b border-slate-100">
              <td className="p-2 text-center">{++row}</td>
              <td className="p-2">{nameOf(products, line.product_id)}</td>
              <td className="p-2 text-center">{nameOf(units, line.unit_id)}</td>
              <td className="p-2 text-center">{formatNumber(line.amount)}</td>
              <td className="p-2">{money(line.per_price, suffix)}</td>
              {discountColumn && <td className="p-2">{discountCell(lineDiscount(line, productBase(line)))}</td>}
              <td className="p-2 font-bold text-blue-700">{formatNumber(line.total)}</td>
            </tr>
          )),
          ...saleData.service_items.map((line) => (
            <tr key={`s${line.id}`} className="border-b border-slate-100 bg-[#f0fdf4]">
              <td className="p-2 text-center">{++row}</td>
              <td className="p-2">{`${line.name}${t.service}`}</td>
              <td className="p-2 text-center">—</td>
              <td className="p-2 text-center">{formatNumber(line.quantity)}</td>
              <td className="p-2">{money(line.price, suffix)}</td>
              {discountColumn && <td className="p-2">{discountCell(lineDiscount(line, serviceBase(line)))}</td>}
              <td className="p-2 font-bold text-blue-700">{formatNumber(line.total)}</td>
            </tr>
          )),
        ]}
      />

      {(sub > 0 || discount > 0) && (
        <div className="mr-auto w-72 space-y-1 rounded-xl bg-slate-50 p-4 text-sm">
          <div className="flex justify-between">
            <span>{t.subtotal}</span>
            <span className="font-semibold">{money(sub, suffix)}</span>
          </div>
          {discount > 0 && (
            <div className="flex justify-between text-[#b45309]">
              <span>{t.orderDiscount}</span>
              <span className="font-semibold">
                <span dir="ltr">{formatSigned(-discount)}</span>
                {suffix}
              </span>
            </div>
          )}
        </div>
      )}

      {costs.length > 0 && <InvoiceCosts costs={costs} suffix={suffix} scheme={scheme} />}

      <InvoiceClosing
        notes={sale.notes}
        rows={[
          { label: t.total, value: money(sale.total_amount, suffix) },
          { label: t.paid, value: money(sale.paid_amount, suffix) },
          ...(left > 0 ? [{ label: t.balance, value: money(left, suffix) }] : []),
        ]}
        payable={money(sale.total_amount, suffix)}
        scheme={scheme}
      />
    </InvoiceFrame>
  );
}
