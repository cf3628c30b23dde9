// Every signed-in screen is loaded with its own code (and its heavy libraries: spreadsheets,
// charts, bar and QR codes) when it first opens, so the first screen starts with only what it needs.
import { lazy } from 'react';

export const Dashboard = lazy(() => import('./dashboard/Dashboard'));
export const UsersPage = lazy(() => import('../users/UsersPage'));
export const ProfilePage = lazy(() => import('../users/ProfilePage'));
export const CompanySettingsPage = lazy(() => import('./settings/CompanySettingsPage'));
export const EmployeePage = lazy(() => import('../staff/EmployeePage'));
export const SalaryPage = lazy(() => import('../staff/SalaryPage'));
export const DeductionPage = lazy(() => import('../staff/DeductionPage'));
export const ReportPage = lazy(() => import('../accounts/reports/ReportPage'));
export const AccountPage = lazy(() => import('../accounts/AccountPage'));
export const ExpensePage = lazy(() => import('../accounts/ExpensePage'));
export const CurrencyPage = lazy(() => import('../accounts/CurrencyPage'));
export const SaleInvoice = lazy(() => import('../assistant/invoice/SaleInvoice'));
export const AiReportPage = lazy(() => import('../assistant/report/AiReportPage'));
export const PartyPage = lazy(() => import('../trade/PartyPage'));
export const PartyStatement = lazy(() => import('../trade/PartyStatement'));
export const ProductPage = lazy(() => import('../trade/ProductPage'));
export const ServicePage = lazy(() => import('../trade/ServicePage'));
export const UnitPage = lazy(() => import('../trade/UnitPage'));
export const PurchasePage = lazy(() => import('../trade/PurchasePage'));
export const PurchasePaymentPage = lazy(() => import('../trade/PurchasePaymentPage'));
export const SalesPage = lazy(() => import('../trade/SalesPage'));
export const SalesPaymentPage = lazy(() => import('../trade/SalesPaymentPage'));
export const StockPage = lazy(() => import('../trade/StockPage'));
