// The page names the screens ask the root view for, and what a sale hands to its invoice page.

export type PageId =
  | 'dashboard'
  | 'product'
  | 'purchase'
  | 'sales'
  | 'invoice'
  | 'stock'
  | 'services'
  | 'supplier'
  | 'supplierDetail'
  | 'purchasePayment'
  | 'customer'
  | 'customerDetail'
  | 'salesPayment'
  | 'unit'
  | 'currency'
  | 'account'
  | 'expense'
  | 'report'
  | 'employee'
  | 'salary'
  | 'deduction'
  | 'aiReport'
  | 'users'
  | 'profile'
  | 'company';

export interface InvoiceData {
  saleData: unknown;
  customer: unknown;
  products: unknown[];
  units: unknown[];
  payments: unknown[];
  currencyName?: string;
}
