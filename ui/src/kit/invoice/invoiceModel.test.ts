// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import {
  buildReceiptPayload,
  currencySuffix,
  hasLineDiscount,
  issueDate,
  lineDiscount,
  loadThermalPrinterSettings,
  qrText,
  readPort,
  saveThermalPrinterSettings,
  subtotal,
  type InvoiceSaleData,
} from './invoiceModel';

const sale = { id: 12, date: '2026-03-21T00:00:00', total_amount: 90, paid_amount: 40, order_discount_amount: null };
const data: InvoiceSaleData = {
  sale,
  items: [
    { id: 1, product_id: 5, unit_id: 2, amount: 2, per_price: 30, total: 60, discount_type: null, discount_value: null },
    { id: 2, product_id: 99, unit_id: 98, amount: 1, per_price: 20, total: 20 },
  ],
  service_items: [{ id: 3, name: 'نصب', quantity: 1, price: 10, total: 10, discount_type: 'fixed', discount_value: 0 }],
};

describe('line discounts', () => {
  it.each([
    ['percent', 10, 200, 20],
    ['percent', 150, 200, 200],
    ['fixed', 30, 200, 30],
    ['fixed', 500, 200, 200],
    ['fixed', 0, 200, 0],
    ['amount', 30, 200, 0],
    [null, 30, 200, 0],
  ])('%s %s on %s is %s', (type, value, base, discount) => {
    expect(lineDiscount({ discount_type: type, discount_value: value }, base)).toBe(discount);
  });

  it('shows the column when any product or service line has one', () => {
    expect(hasLineDiscount(data)).toBe(false);
    const discountedService = {
      ...data,
      service_items: [{ ...data.service_items[0], discount_type: 'percent', discount_value: 5 }],
    };
    expect(hasLineDiscount(discountedService)).toBe(true);
    expect(subtotal(data)).toBe(90);
  });
});

describe('what the invoice shows and sends', () => {
  it('converts the stored date, with or without a time', () => {
    expect(issueDate('2026-03-21T10:00:00')).toBe(issueDate(' 2026-03-21 '));
    expect(issueDate('2026-03-21')).toMatch(/^1405\/0?1\/0?1$/);
    expect(issueDate('not a date')).toBe('');
  });

  it('writes the QR text with its keys in order', () => {
    expect(qrText(sale, { full_name: 'علی' })).toBe(
      '{"type":"sale_invoice","id":12,"date":"2026-03-21T00:00:00","customer":"علی","total":90,"paid":40}',
    );
  });

  it('builds the receipt from the product lines, then the service lines', () => {
    const products = [{ id: 5, name: 'چای' }];
    const units = [{ id: 2, name: 'کیلو' }];
    expect(buildReceiptPayload(data, { full_name: 'علی' }, products, units, null, undefined)).toEqual({
      company_name: null,
      sale_id: 12,
      sale_date: '2026-03-21T00:00:00',
      total_amount: 90,
      paid_amount: 40,
      order_discount_amount: 0,
      notes: null,
      customer_name: 'علی',
      items: [
        { name: 'چای (کیلو)', quantity: 2, unit_price: 30, line_total: 60 },
        { name: 'نامشخص (نامشخص)', quantity: 1, unit_price: 20, line_total: 20 },
        { name: 'نصب', quantity: 1, unit_price: 10, line_total: 10 },
      ],
      currency_label: '',
    });
    const withCompany = buildReceiptPayload(data, { full_name: 'x' }, [], [], { name: 'Co' }, 'AFN');
    expect(withCompany).toMatchObject({ company_name: 'Co', currency_label: 'AFN' });
    expect(currencySuffix('AFN')).toBe(' AFN');
    expect(currencySuffix('')).toBe('');
  });
});

describe('the remembered printer', () => {
  beforeEach(() => localStorage.clear());

  it('is read trimmed, with 9100 for a port that is no number', () => {
    expect(loadThermalPrinterSettings()).toBeNull();
    localStorage.setItem('korvel_thermal_printer_ip', '   ');
    expect(loadThermalPrinterSettings()).toBeNull();
    localStorage.setItem('korvel_thermal_printer_ip', ' 10.0.0.9 ');
    expect(loadThermalPrinterSettings()).toEqual({ ip: '10.0.0.9', port: 9100 });
    localStorage.setItem('korvel_thermal_printer_port', 'abc');
    expect(loadThermalPrinterSettings()).toEqual({ ip: '10.0.0.9', port: 9100 });
    saveThermalPrinterSettings(' 10.0.0.7 ', 9200);
    expect(localStorage.getItem('korvel_thermal_printer_ip')).toBe('10.0.0.7');
    expect(loadThermalPrinterSettings()).toEqual({ ip: '10.0.0.7', port: 9200 });
  });

  it.each([
    ['9101', 9101],
    ['91ab', 91],
    ['abc', null],
    ['70000', 70000],
  ])('reads the port text %s as %s', (text, port) => {
    expect(readPort(text)).toBe(port);
  });
});
