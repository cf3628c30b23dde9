// Units and unit groups, products, customers, suppliers and services.
import { invoke } from './invoke';
import { valueOrNull, valueUnlessMissing } from './args';
import { pagedList } from './lists';
import type { Party, Product, Service, Unit, UnitGroup } from './types';

type Opt<T> = T | null | undefined;

export const getUnits = () => invoke<Unit[]>('get_units');
export const getUnitGroups = () => invoke<UnitGroup[]>('get_unit_groups');
export const createUnitGroup = (name: string) => invoke<UnitGroup>('create_unit_group', { name });

function unitArgs(name: string, groupId: Opt<number>, ratio: Opt<number>, isBase: Opt<boolean>) {
  return { name, groupId: valueUnlessMissing(groupId), ratio: ratio ?? 1, isBase: isBase ?? false };
}

export const createUnit = (name: string, groupId?: Opt<number>, ratio?: Opt<number>, isBase?: Opt<boolean>) =>
  invoke<Unit>('create_unit', unitArgs(name, groupId, ratio, isBase));
export const updateUnit = (
  id: number,
  name: string,
  groupId?: Opt<number>,
  ratio?: Opt<number>,
  isBase?: Opt<boolean>,
) => invoke<Unit>('update_unit', { id, ...unitArgs(name, groupId, ratio, isBase) });
export const deleteUnit = (id: number) => invoke<string>('delete_unit', { id });

export const getProducts = pagedList<Product>('get_products', 'created_at');

function productArgs(
  name: string,
  description?: Opt<string>,
  price?: Opt<number>,
  currencyId?: Opt<number>,
  supplierId?: Opt<number>,
  stockQuantity?: Opt<number>,
  unit?: Opt<string>,
  imagePath?: Opt<string>,
  barCode?: Opt<string>,
) {
  return {
    name,
    description: valueOrNull(description),
    price: valueOrNull(price),
    currencyId: valueOrNull(currencyId),
    supplierId: valueOrNull(supplierId),
    stockQuantity: valueOrNull(stockQuantity),
    unit: valueOrNull(unit),
    imagePath: valueOrNull(imagePath),
    barCode: valueOrNull(barCode),
  };
}

type ProductParams = Parameters<typeof productArgs>;

export const createProduct = (...fields: ProductParams) => invoke<Product>('create_product', productArgs(...fields));
export const updateProduct = (id: number, ...fields: ProductParams) =>
  invoke<Product>('update_product', { id, ...productArgs(...fields) });
export const deleteProduct = (id: number) => invoke<string>('delete_product', { id });

function partyArgs(fullName: string, phone: string, address: string, email?: Opt<string>, notes?: Opt<string>) {
  return { fullName, phone, address, email: valueOrNull(email), notes: valueOrNull(notes) };
}

type PartyParams = Parameters<typeof partyArgs>;

// Customers and suppliers are twins: one set of wrappers per table.
function partyWrappers(table: 'customer' | 'supplier') {
  return {
    list: pagedList<Party>(`get_${table}s`, 'created_at'),
    create: (...fields: PartyParams) => invoke<Party>(`create_${table}`, partyArgs(...fields)),
    update: (id: number, ...fields: PartyParams) => invoke<Party>(`update_${table}`, { id, ...partyArgs(...fields) }),
    remove: (id: number) => invoke<string>(`delete_${table}`, { id }),
  };
}

const customers = partyWrappers('customer');
export const getCustomers = customers.list;
export const createCustomer = customers.create;
export const updateCustomer = customers.update;
export const deleteCustomer = customers.remove;

const suppliers = partyWrappers('supplier');
export const getSuppliers = suppliers.list;
export const createSupplier = suppliers.create;
export const updateSupplier = suppliers.update;
export const deleteSupplier = suppliers.remove;

export const getServices = pagedList<Service>('get_services', 'name', 'asc');
export const getService = (id: number) => invoke<Service>('get_service', { id });
export const createService = (name: string, price: number, currencyId?: Opt<number>, description?: Opt<string>) =>
  invoke<Service>('create_service', { name, price, currencyId, description: valueOrNull(description) });
export const updateService = (
  id: number,
  name: string,
  price: number,
  currencyId?: Opt<number>,
  description?: Opt<string>,
) => invoke<Service>('update_service', { id, name, price, currencyId, description: valueOrNull(description) });
export const deleteService = (id: number) => invoke<string>('delete_service', { id });
