import { afterEach, describe, expect, it, vi } from 'vitest';
import * as catalogue from './catalogue';
import { fakeBridge } from './testBridge';

afterEach(() => vi.unstubAllGlobals());

const nulls = { description: null, price: null, currencyId: null, supplierId: null, stockQuantity: null };
const moreNulls = { unit: null, imagePath: null, barCode: null };

describe('catalogue wrappers', () => {
  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>]>([
    ['unit with only a name', () => catalogue.createUnit('kg'), 'create_unit', { name: 'kg', groupId: null, ratio: 1, isBase: false }],
    ['unit keeps 0 and explicit values', () => catalogue.createUnit('g', 0, 0.001, true), 'create_unit', { name: 'g', groupId: 0, ratio: 0.001, isBase: true }],
    ['unit update with null ratio', () => catalogue.updateUnit(3, 'box', null, null, null), 'update_unit', { id: 3, name: 'box', groupId: null, ratio: 1, isBase: false }],
    ['unit group', () => catalogue.createUnitGroup(''), 'create_unit_group', { name: '' }],
    ['units', () => catalogue.getUnits(), 'get_units', {}],
    ['product with only a name', () => catalogue.createProduct('p'), 'create_product', { name: 'p', ...nulls, ...moreNulls }],
    [
      'product zeros and empty texts are null',
      () => catalogue.updateProduct(7, 'p', '', 0, 0, 0, 0, '', '', ''),
      'update_product',
      { id: 7, name: 'p', ...nulls, ...moreNulls },
    ],
    [
      'product values',
      () => catalogue.createProduct('p', 'd', 2.5, 1, 4, 12, 'kg', 'data:,x', '590'),
      'create_product',
      { name: 'p', description: 'd', price: 2.5, currencyId: 1, supplierId: 4, stockQuantity: 12, unit: 'kg', imagePath: 'data:,x', barCode: '590' },
    ],
    ['delete product', () => catalogue.deleteProduct(7), 'delete_product', { id: 7 }],
    [
      'customer empties',
      () => catalogue.createCustomer('', '', '', '', undefined),
      'create_customer',
      { fullName: '', phone: '', address: '', email: null, notes: null },
    ],
    [
      'supplier update',
      () => catalogue.updateSupplier(2, 'a', 'b', 'c', 'e@x', 'n'),
      'update_supplier',
      { id: 2, fullName: 'a', phone: 'b', address: 'c', email: 'e@x', notes: 'n' },
    ],
    ['delete customer', () => catalogue.deleteCustomer(5), 'delete_customer', { id: 5 }],
    ['delete supplier', () => catalogue.deleteSupplier(5), 'delete_supplier', { id: 5 }],
    [
      'service keeps price and currency as given',
      () => catalogue.createService('s', 0, null, ''),
      'create_service',
      { name: 's', price: 0, currencyId: null, description: null },
    ],
    [
      'service update',
      () => catalogue.updateService(1, 's', 5, 2, 'd'),
      'update_service',
      { id: 1, name: 's', price: 5, currencyId: 2, description: 'd' },
    ],
    ['service', () => catalogue.getService(1), 'get_service', { id: 1 }],
  ])('%s', async (_, call, cmd, args) => {
    const calls = fakeBridge(() => ({ ok: null }));
    await call();
    expect(calls).toEqual([{ cmd, args }]);
  });

  it.each<[string, (...a: never[]) => Promise<unknown>, string, string]>([
    ['get_customers', catalogue.getCustomers, 'created_at', 'desc'],
    ['get_suppliers', catalogue.getSuppliers, 'created_at', 'desc'],
    ['get_products', catalogue.getProducts, 'created_at', 'desc'],
    ['get_services', catalogue.getServices, 'name', 'asc'],
  ])('%s pages from 1 of 10 by %s %s', async (cmd, wrapper, sortBy, sortOrder) => {
    const calls = fakeBridge(() => ({ ok: { items: [], total: 0, page: 1, per_page: 10, total_pages: 0 } }));
    await wrapper();
    expect(calls).toEqual([{ cmd, args: { page: 1, perPage: 10, search: null, sortBy, sortOrder } }]);
  });
});
