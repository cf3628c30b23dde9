// @vitest-environment jsdom
// The invoice page's thermal printing: the remembered printer, the dialog, and what a
// failed or a successful print leaves behind.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';

vi.mock('qrcode', () => ({ default: { toDataURL: vi.fn(async () => 'data:image/png;base64,AA==') } }));
const toasts = vi.hoisted(() => ({ success: vi.fn(), error: vi.fn() }));
vi.mock('react-hot-toast', () => ({ default: toasts }));
import SaleInvoice, { type SaleInvoiceProps } from './SaleInvoice';

type Sent = { cmd: string; args: Record<string, unknown> };
let sent: Sent[];
let printAnswer: { ok: unknown } | { err: string };
let root: Root;
let host: HTMLDivElement;

const props: SaleInvoiceProps = {
  saleData: {
    sale: { id: 3, date: '2026-01-05', total_amount: 50, paid_amount: 50, order_discount_amount: 0, notes: null },
    items: [{ id: 1, product_id: 1, unit_id: 1, amount: 2, per_price: 25, total: 50 }],
    service_items: [],
    additional_costs: [],
  },
  customer: { full_name: 'احمد' },
  products: [{ id: 1, name: 'برنج' }],
  units: [{ id: 1, name: 'کیلو' }],
  payments: [],
  currencyName: 'AFN',
  companySettings: { name: 'Korvel Co' },
  onClose: () => undefined,
};

function button(text: string): HTMLButtonElement {
  const found = Array.from(host.querySelectorAll('button')).find((b) => b.textContent?.trim() === text);
  if (!found) throw new Error(`no button "${text}"`);
  return found;
}

async function click(text: string) {
  await act(async () => button(text).click());
}

async function type(placeholder: string, value: string) {
  const input = host.querySelector(`input[placeholder="${placeholder}"]`) as HTMLInputElement;
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
  await act(async () => {
    setter?.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

const prints = () => sent.filter((call) => call.cmd === 'print_sale_receipt_thermal');
const dialogShown = () => host.querySelector('[role="dialog"]') !== null;

beforeEach(async () => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  sent = [];
  printAnswer = { ok: null };
  localStorage.clear();
  toasts.success.mockClear();
  toasts.error.mockClear();
  (window as unknown as { webkit: unknown }).webkit = {
    messageHandlers: {
      invoke: {
        postMessage: async ({ cmd, args }: Sent) => {
          sent.push({ cmd, args });
          return JSON.stringify(cmd === 'print_sale_receipt_thermal' ? printAnswer : { err: 'unexpected' });
        },
      },
    },
  };
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root.render(createElement(SaleInvoice, props)));
});

afterEach(async () => {
  await act(async () => root.unmount());
  host.remove();
});

describe('SaleInvoice', () => {
  it('shows the sale without a discount column, settled, amounts with the currency', () => {
    const text = host.textContent ?? '';
    expect(text).toContain('#3');
    expect(text).toContain('تکمیل شده');
    expect(text).not.toContain('مانده حساب');
    expect(text).not.toContain('تخفیف');
    expect(text).toContain('فی (واحد) AFN');
    expect(text).toContain('25 AFN');
    expect(sent.map((call) => call.cmd)).toEqual([]);
  });

  it('prints at once to the remembered printer, without the dialog', async () => {
    localStorage.setItem('korvel_thermal_printer_ip', '10.1.1.1');
    localStorage.setItem('korvel_thermal_printer_port', '9200');
    await click('چاپ حرارتی');
    expect(dialogShown()).toBe(false);
    expect(prints()).toHaveLength(1);
    expect(prints()[0].args).toMatchObject({ printerIp: '10.1.1.1', printerPort: 9200 });
    expect((prints()[0].args.payload as { items: unknown[] }).items).toEqual([
      { name: 'برنج (کیلو)', quantity: 2, unit_price: 25, line_total: 50 },
    ]);
    expect(toasts.success).toHaveBeenCalledWith('چاپ حرارتی با موفقیت ارسال شد');
  });

  it('keeps the dialog and saves nothing when the print fails; saves the trimmed address when it works', async () => {
    await click('چاپ حرارتی');
    expect(dialogShown()).toBe(true);
    await type('192.168.1.100', ' 127.0.0.1 ');
    await type('9100', 'abc');
    printAnswer = { err: 'Printer not reachable: IO error: Connection refused' };
    await click('چاپ');
    expect(toasts.error).toHaveBeenCalledWith('Printer not reachable: IO error: Connection refused');
    expect(dialogShown()).toBe(true);
    expect(localStorage.getItem('korvel_thermal_printer_ip')).toBeNull();
    expect(prints()[0].args).toMatchObject({ printerIp: '127.0.0.1', printerPort: 9100 });

    printAnswer = { ok: null };
    await click('چاپ');
    expect(dialogShown()).toBe(false);
    expect(localStorage.getItem('korvel_thermal_printer_ip')).toBe('127.0.0.1');
    expect(localStorage.getItem('korvel_thermal_printer_port')).toBe('9100');
  });

  it('sends a port the command refuses, and saves nothing with the box cleared', async () => {
    await click('تنظیم چاپگر');
    await type('192.168.1.100', '10.0.0.2');
    await type('9100', '70000');
    await act(async () => (host.querySelector('input[type="checkbox"]') as HTMLInputElement).click());
    await click('چاپ');
    expect(prints()[0].args.printerPort).toBe(70000);
    expect(localStorage.getItem('korvel_thermal_printer_ip')).toBeNull();
  });
});
