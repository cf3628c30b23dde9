// The thermal receipt command.
import { invoke } from './invoke';

export type ThermalReceiptItem = { name: string; quantity: number; unit_price: number; line_total: number };

export type ThermalReceipt = {
  company_name?: string | null;
  sale_id: number;
  sale_date: string;
  total_amount: number;
  paid_amount: number;
  order_discount_amount: number;
  notes?: string | null;
  customer_name: string;
  items: ThermalReceiptItem[];
  currency_label: string;
};

export const DEFAULT_PRINTER_PORT = 9100;

/** Prints the receipt on the network printer; the address is sent trimmed, the port 9100 when none. */
export async function printSaleReceiptThermal(
  receipt: ThermalReceipt,
  printerIp: string,
  printerPort?: number | null,
): Promise<void> {
  await invoke('print_sale_receipt_thermal', {
    payload: {
      company_name: receipt.company_name ?? null,
      sale_id: receipt.sale_id,
      sale_date: receipt.sale_date,
      total_amount: receipt.total_amount,
      paid_amount: receipt.paid_amount,
      order_discount_amount: receipt.order_discount_amount,
      notes: receipt.notes ?? null,
      customer_name: receipt.customer_name,
      items: receipt.items,
      currency_label: receipt.currency_label,
    },
    printerIp: printerIp.trim(),
    printerPort: printerPort ?? DEFAULT_PRINTER_PORT,
  });
}
