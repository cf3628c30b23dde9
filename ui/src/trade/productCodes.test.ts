import { expect, test } from 'vitest';
import { barCodeFileName, qrCodeFileName, qrText, randomBarCode } from './productCodes';
import { productValuesOf, emptyProductForm } from './productForm';

test.each([
  [0, '100000000000'],
  [0.5, '550000000000'],
  [0.9999999999999999, '999999999999'],
])('the random bar code for r = %s is %s, always twelve digits', (r, code) => {
  expect(randomBarCode(() => r)).toBe(code);
});

test.each([
  [{ id: 7, name: 'چای', bar_code: '123', price: 15.5 }, '{"id":7,"name":"چای","bar_code":"123","price":15.5}'],
  [{ id: 8, name: 'قند', bar_code: null, price: 0 }, '{"id":8,"name":"قند","bar_code":null,"price":null}'],
  [{ id: 9, name: 'نمک', bar_code: '', price: null }, '{"id":9,"name":"نمک","bar_code":null,"price":null}'],
])('QR text of %o', (product, text) => {
  expect(qrText(product)).toBe(text);
});

test('file names of the saved codes', () => {
  expect(barCodeFileName({ name: 'چای', bar_code: '123456789012' })).toBe('barcode-چای-123456789012.png');
  expect(qrCodeFileName({ name: 'چای', id: 7 })).toBe('qrcode-چای-7.png');
});

test('the form sends the name as typed and null for every empty field', () => {
  expect(productValuesOf({ ...emptyProductForm, name: ' چای ' })).toEqual([' چای ', null, null, null, null, null, null, null, null]);
  expect(
    productValuesOf({ ...emptyProductForm, name: 'x', price: '0', currency_id: '2', supplier_id: '3', stock_quantity: '1.25', bar_code: '12' }),
  ).toEqual(['x', null, 0, 2, 3, 1.25, null, null, '12']);
});
