// The seven kinds of record the dialog writes: the fields each reads, its checks, its
// commands, the word its messages use and where its stored row is read before an update.
import { createCurrency, updateCurrency } from '../../commands/money';
import { createExpenseType, updateExpenseType } from '../../commands/expenses';
import {
  createCustomer,
  createProduct,
  createSupplier,
  createUnit,
  createUnitGroup,
  updateCustomer,
  updateProduct,
  updateSupplier,
  updateUnit,
} from '../../commands/catalogue';
import { readBoolean, readNumber, readOptionalString, readString, type Entity } from './fieldReaders';

type Data = Record<string, unknown>;

export interface EntityAction {
  /** The word for the record in the messages. */
  word: string;
  /** The stored table, and which of its columns give which field of the data. */
  table?: string;
  columns?: Record<string, string>;
  /** The required fields' refusal, or null when they are there. */
  missing: (data: Data) => string | null;
  /** The name the success message shows. */
  name: (data: Data) => string;
  create: (data: Data) => Promise<unknown>;
  /** Absent for a record that is only ever created; `idRequired` says so when the id is missing. */
  update?: (id: number, data: Data) => Promise<unknown>;
  idRequired?: string;
}

const partyColumns = { full_name: 'fullName', phone: 'phone', address: 'address', email: 'email', notes: 'notes' };

function party(data: Data) {
  return [
    readString(data.fullName),
    readString(data.phone),
    readString(data.address),
    readOptionalString(data.email),
    readOptionalString(data.notes),
  ] as const;
}

const partyMissing = (text: string) => (data: Data) => {
  const [fullName, phone, address] = party(data);
  return fullName && phone && address ? null : text;
};

const named = (text: string) => (data: Data) => (readString(data.name) ? null : text);

const rate = (data: Data) => readNumber(data.rate) ?? 1;
const unitFields = (data: Data) =>
  [readString(data.name), readNumber(data.groupId), readNumber(data.ratio) ?? 1, readBoolean(data.isBase)] as const;
const productFields = (data: Data) =>
  [
    readString(data.name),
    readOptionalString(data.description),
    readNumber(data.price),
    readNumber(data.currencyId),
    readNumber(data.supplierId),
    readNumber(data.stockQuantity),
    readOptionalString(data.unit),
    readOptionalString(data.imagePath),
    readOptionalString(data.barCode),
  ] as const;

export const ENTITY_ACTIONS: Record<Entity, EntityAction> = {
  currency: {
    word: 'ارز',
    table: 'currencies',
    columns: { name: 'name', base: 'base', rate: 'rate' },
    missing: named('نام ارز الزامی است.'),
    name: (data) => readString(data.name),
    create: (data) => createCurrency(readString(data.name), readBoolean(data.base), rate(data)),
    update: (id, data) => updateCurrency(id, readString(data.name), readBoolean(data.base), rate(data)),
    idRequired: 'برای بروزرسانی ارز، id الزامی است.',
  },
  supplier: {
    word: 'تمویلکننده',
    table: 'suppliers',
    columns: partyColumns,
    missing: partyMissing('نام، تلفن و آدرس تمویلکننده الزامی است.'),
    name: (data) => readString(data.fullName),
    create: (data) => createSupplier(...party(data)),
    update: (id, data) => updateSupplier(id, ...party(data)),
    idRequired: 'برای بروزرسانی تمویلکننده، id الزامی است.',
  },
  customer: {
    word: 'مشتری',
    table: 'customers',
    columns: partyColumns,
    missing: partyMissing('نام، تلفن و آدرس مشتری الزامی است.'),
    name: (data) => readString(data.fullName),
    create: (data) => createCustomer(...party(data)),
    update: (id, data) => updateCustomer(id, ...party(data)),
    idRequired: 'برای بروزرسانی مشتری، id الزامی است.',
  },
  unit: {
    word: 'واحد',
    table: 'units',
    columns: { name: 'name', group_id: 'groupId', ratio: 'ratio', is_base: 'isBase' },
    missing: named('نام واحد الزامی است.'),
    name: (data) => readString(data.name),
    create: (data) => createUnit(...unitFields(data)),
    update: (id, data) => updateUnit(id, ...unitFields(data)),
    idRequired: 'برای بروزرسانی واحد، id الزامی است.',
  },
  unit_group: {
    word: 'گروه واحد',
    missing: named('نام گروه واحد الزامی است.'),
    name: (data) => readString(data.name),
    create: (data) => createUnitGroup(readString(data.name)),
  },
  expense_type: {
    word: 'نوع مصارف',
    table: 'expense_types',
    columns: { name: 'name' },
    missing: named('نام نوع مصارف الزامی است.'),
    name: (data) => readString(data.name),
    create: (data) => createExpenseType(readString(data.name)),
    update: (id, data) => updateExpenseType(id, readString(data.name)),
    idRequired: 'برای بروزرسانی نوع مصارف، id الزامی است.',
  },
  product: {
    word: 'محصول',
    table: 'products',
    columns: {
      name: 'name',
      description: 'description',
      price: 'price',
      currency_id: 'currencyId',
      supplier_id: 'supplierId',
      stock_quantity: 'stockQuantity',
      unit: 'unit',
      image_path: 'imagePath',
      bar_code: 'barCode',
    },
    missing: named('نام محصول الزامی است.'),
    name: (data) => readString(data.name),
    create: (data) => createProduct(...productFields(data)),
    update: (id, data) => updateProduct(id, ...productFields(data)),
    idRequired: 'برای بروزرسانی محصول، id الزامی است.',
  },
};
