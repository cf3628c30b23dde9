// The product form's fields as texts, and the values they send.
import type { Product } from '../commands/types';

export interface ProductForm {
  name: string;
  description: string;
  price: string;
  currency_id: string;
  supplier_id: string;
  stock_quantity: string;
  unit: string;
  image_path: string;
  bar_code: string;
}

export const emptyProductForm: ProductForm = {
  name: '',
  description: '',
  price: '',
  currency_id: '',
  supplier_id: '',
  stock_quantity: '',
  unit: '',
  image_path: '',
  bar_code: '',
};

const text = (value: string | number | null) => (value === null || value === undefined ? '' : String(value));

/** Each stored value as text, each missing one empty. */
export function productFormOf(p: Product): ProductForm {
  return {
    name: p.name,
    description: text(p.description),
    price: text(p.price),
    currency_id: text(p.currency_id),
    supplier_id: text(p.supplier_id),
    stock_quantity: text(p.stock_quantity),
    unit: text(p.unit),
    image_path: text(p.image_path),
    bar_code: text(p.bar_code),
  };
}

const decimal = (value: string) => (value === '' ? null : parseFloat(value));
const integer = (value: string) => (value === '' ? null : parseInt(value, 10));
const orNull = (value: string) => (value === '' ? null : value);

/** The nine values `create_product` and `update_product` take, in their order; the name is sent as typed. */
export function productValuesOf(f: ProductForm) {
  return [
    f.name,
    orNull(f.description),
    decimal(f.price),
    integer(f.currency_id),
    integer(f.supplier_id),
    decimal(f.stock_quantity),
    orNull(f.unit),
    orNull(f.image_path),
    orNull(f.bar_code),
  ] as const;
}
