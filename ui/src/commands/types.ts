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
