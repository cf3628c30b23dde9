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
