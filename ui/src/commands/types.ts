// The answers of the commands, as the native side writes them.

export interface DbQueryResult {
  columns: string[];
  rows: unknown[][];
}

export interface DbExecuteResult {
  rows_affected: number;
}

export interface PaginatedResponse<T> {
  items: T[];
  total: number;
  page: number;
  per_page: number;
  total_pages: number;
}

export interface User {
  id: number;
  username: string;
  email: string;
  full_name?: string | null;
  phone?: string | null;
  role?: string;
  is_active?: number;
  profile_picture?: string;
  created_at?: string;
  updated_at?: string;
}

export interface LoginResponse {
  success: boolean;
  user: User | null;
  message: string;
}

export interface CompanySettings {
  id?: number;
  name: string;
  logo?: string | null;
  phone?: string | null;
  address?: string | null;
  font?: string | null;
  auto_backup_dir?: string | null;
  created_at?: string;
  updated_at?: string;
}

export interface EnvConfig {
  has_env_file: boolean;
  host: string;
  port: number;
  user: string;
  password: string;
  database: string;
}

export interface Unit {
  id: number;
  name: string;
  group_id: number | null;
  ratio: number;
  is_base: boolean;
  group_name: string | null;
  created_at: string;
  updated_at: string;
}

export interface UnitGroup {
  id: number;
  name: string;
  created_at: string;
  updated_at: string;
}

export interface Product {
  id: number;
  name: string;
  description: string | null;
  price: number | null;
  currency_id: number | null;
  supplier_id: number | null;
  stock_quantity: number | null;
  unit: string | null;
  image_path: string | null;
  bar_code: string | null;
  created_at: string;
  updated_at: string;
}

/** A customer or a supplier: the two tables have one shape. */
export interface Party {
  id: number;
  full_name: string;
  phone: string;
  address: string;
  email: string | null;
  notes: string | null;
  created_at: string;
  updated_at: string;
}

export type Customer = Party;
export type Supplier = Party;

export interface Service {
  id: number;
  name: string;
  price: number;
  currency_id: number | null;
  description: string | null;
  created_at: string;
  updated_at: string;
}

/** A purchase's header; `additional_cost` is the sum of its cost rows. */
export interface Purchase {
  id: number;
  supplier_id: number;
  date: string;
  notes: string | null;
  currency_id: number | null;
  total_amount: number;
  additional_cost: number;
  batch_number: string | null;
  created_at: string;
  updated_at: string;
}

/** A purchase line: the batch that sales draw from. */
export interface PurchaseItem {
  id: number;
  purchase_id: number;
  product_id: number;
  unit_id: number;
  per_price: number;
  amount: number;
  total: number;
  per_unit: number | null;
  cost_price: number | null;
  wholesale_price: number | null;
  retail_price: number | null;
  expiry_date: string | null;
  created_at: string;
}

export interface PurchaseAdditionalCost {
  id: number;
  purchase_id: number;
  name: string;
  amount: number;
  created_at: string;
}

/** A payment for a purchase; the currency is named, `total` is amount × rate. */
export interface PurchasePayment {
  id: number;
  purchase_id: number;
  account_id: number | null;
  amount: number;
  currency: string;
  rate: number;
  total: number;
  date: string;
  notes: string | null;
  created_at: string;
}
