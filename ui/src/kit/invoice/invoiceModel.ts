// What the sale invoice shows and sends, worked out from the invoice data alone.
import type { CompanySettings } from '../../commands/types';
import type { ThermalReceipt } from '../../commands/printing';
import { DEFAULT_PRINTER_PORT } from '../../commands/printing';
import { gregorianToPersian } from '../dates';

export type DiscountType = string | null | undefined;

export interface InvoiceSale {
  id: number;
  date: string;
  total_amount: number;
  paid_amount: number;
  order_discount_amount?: number | null;
  notes?: string | null;
}
export interface InvoiceProductLine {
  id: number;
  product_id: number;
  unit_id: number;
  amount: number;
  per_price: number;
  total: number;
  discount_type?: DiscountType;
  discount_value?: number | null;
}
export interface InvoiceServiceLine {
  id: number;
  name: string;
  quantity: number;
  price: number;
  total: number;
  discount_type?: DiscountType;
  discount_value?: number | null;
}
export interface InvoiceCost {
  id: number;
  name: string;
  amount: number;
}
export interface InvoiceSaleData {
  sale: InvoiceSale;
  items: InvoiceProductLine[];
  service_items: InvoiceServiceLine[];
  additional_costs?: InvoiceCost[];
}
export interface InvoiceCustomer {
  full_name: string;
  phone?: string | null;
  address?: string | null;
}
export interface Named {
  id: number;
  name: string;
}

export const UNKNOWN_NAME = 'نامشخص';

/** " {currency}" after money headers and amounts, or nothing without a currency name. */
export function currencySuffix(currencyName: string | undefined | null): string {
  return typeof currencyName === 'string' && currencyName !== '' ? ` ${currencyName}` : '';
}

type Discounted = { discount_type?: DiscountType; discount_value?: number | null };

function discountApplies(line: Discounted): boolean {
  return (line.discount_type === 'percent' || line.discount_type === 'fixed') && (line.discount_value ?? 0) > 0;
}

/** The discount of one line on its base (price × quantity); 0 when it has none. */
export function lineDiscount(line: Discounted, base: number): number {
  if (!discountApplies(line)) return 0;
  const value = line.discount_value ?? 0;
  return line.discount_type === 'percent' ? (base * Math.min(100, value)) / 100 : Math.min(value, base);
}

export const productBase = (line: InvoiceProductLine) => line.per_price * line.amount;
export const serviceBase = (line: InvoiceServiceLine) => line.price * line.quantity;

/** Whether the discount column is shown: some product or service line has a discount. */
export function hasLineDiscount(data: InvoiceSaleData): boolean {
  return [...data.items, ...data.service_items].some(discountApplies);
}

export function subtotal(data: InvoiceSaleData): number {
  return [...data.items, ...data.service_items].reduce((sum, line) => sum + line.total, 0);
}

export const orderDiscount = (sale: InvoiceSale) => sale.order_discount_amount ?? 0;
export const remaining = (sale: InvoiceSale) => sale.total_amount - sale.paid_amount;
export const costsTotal = (costs: InvoiceCost[]) => costs.reduce((sum, cost) => sum + cost.amount, 0);

/** The issue date in the Solar Hijri calendar; empty when the stored date cannot be read. */
export function issueDate(stored: string): string {
  const date = stored.includes('T') ? stored.slice(0, 10) : stored.trim();
  return gregorianToPersian(date);
}

export function nameOf(list: Named[], id: number): string {
  return list.find((entry) => entry.id === id)?.name ?? UNKNOWN_NAME;
}

/** The text in the QR code, its keys in this order. */
export function qrText(sale: InvoiceSale, customer: InvoiceCustomer): string {
  return JSON.stringify({
    type: 'sale_invoice',
    id: sale.id,
    date: sale.date,
    customer: customer.full_name,
    total: sale.total_amount,
    paid: sale.paid_amount,
  });
}

export function buildReceiptPayload(
  data: InvoiceSaleData,
  customer: InvoiceCustomer,
  products: Named[],
  units: Named[],
  company: CompanySettings | null,
  currencyName: string | undefined,
): ThermalReceipt {
  const { sale } = data;
  return {
    company_name: company?.name || null,
    sale_id: sale.id,
    sale_date: sale.date,
    total_amount: sale.total_amount,
    paid_amount: sale.paid_amount,
    order_discount_amount: orderDiscount(sale),
    notes: sale.notes ?? null,
    customer_name: customer.full_name,
    items: [
      ...data.items.map((line) => ({
        name: `${nameOf(products, line.product_id)} (${nameOf(units, line.unit_id)})`,
        quantity: line.amount,
        unit_price: line.per_price,
        line_total: line.total,
      })),
      ...data.service_items.map((line) => ({
        name: line.name,
        quantity: line.quantity,
        unit_price: line.price,
        line_total: line.total,
      })),
    ],
    currency_label: currencyName ?? '',
  };
}

const PRINTER_IP_KEY = 'korvel_thermal_printer_ip';
const PRINTER_PORT_KEY = 'korvel_thermal_printer_port';

export type PrinterSettings = { ip: string; port: number };

/** A port text read from its leading digits in base 10; nothing when it has none. */
export function readPort(text: string): number | null {
  const port = Number.parseInt(text, 10);
  return Number.isNaN(port) ? null : port;
}

export function loadThermalPrinterSettings(): PrinterSettings | null {
  try {
    const ip = (localStorage.getItem(PRINTER_IP_KEY) ?? '').trim();
    if (!ip) return null;
    return { ip, port: readPort(localStorage.getItem(PRINTER_PORT_KEY) ?? '') ?? DEFAULT_PRINTER_PORT };
  } catch {
    return null;
  }
}

export function saveThermalPrinterSettings(ip: string, port: number): void {
  try {
    localStorage.setItem(PRINTER_IP_KEY, ip.trim());
    localStorage.setItem(PRINTER_PORT_KEY, String(port));
  } catch {
    // the printer is simply asked for again next time
  }
}
