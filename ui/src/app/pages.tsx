// The page table: which screen each page id shows while a user is signed in.
// An id without a screen, and a detail or invoice page without its selection, show the dashboard.
import type { ReactNode } from 'react';
import type { SaleInvoiceProps } from '../assistant/invoice/SaleInvoice';
import { customerKind, supplierKind } from '../trade/partyKinds';
import {
  AccountPage,
  AiReportPage,
  CompanySettingsPage,
  CurrencyPage,
  Dashboard,
  DeductionPage,
  EmployeePage,
  ExpensePage,
  PartyPage,
  PartyStatement,
  ProductPage,
  ProfilePage,
  PurchasePage,
  PurchasePaymentPage,
  ReportPage,
  SalaryPage,
  SaleInvoice,
  SalesPage,
  SalesPaymentPage,
  ServicePage,
  StockPage,
  UnitPage,
  UsersPage,
} from './lazyScreens';
import type { PageContext } from './rootTypes';
import type { PageId } from '../kit/pageTypes';

type Screen = (ctx: PageContext) => ReactNode;

// Screens join this table as their subsystems arrive; each `onBack` not said otherwise is ctx.goBack.
const screens: Partial<Record<PageId, Screen>> = {
  users: (ctx) => <UsersPage onBack={ctx.goBack} currentUser={ctx.currentUser} />,
  profile: (ctx) => <ProfilePage userId={ctx.currentUser.id} onBack={ctx.goBack} onProfileUpdate={ctx.replaceCurrentUser} />,
  company: (ctx) => <CompanySettingsPage onBack={ctx.goBack} onNavigate={ctx.navigateTo} onSaved={ctx.companySaved} />,
  employee: (ctx) => <EmployeePage onBack={ctx.goBack} onNavigateToSalary={() => ctx.navigateTo('salary')} />,
  salary: (ctx) => <SalaryPage onBack={ctx.goBack} onNavigateToDeduction={() => ctx.navigateTo('deduction')} />,
  deduction: (ctx) => <DeductionPage onBack={ctx.goBack} />,
  report: (ctx) => <ReportPage onBack={ctx.goBack} />,
  expense: (ctx) => <ExpensePage onBack={ctx.goBack} />,
  currency: (ctx) => <CurrencyPage onBack={ctx.goBack} />,
  account: (ctx) => <AccountPage onBack={ctx.goBack} />,
  invoice: (ctx) => (
    <SaleInvoice
      {...(ctx.invoiceData as unknown as Omit<SaleInvoiceProps, 'companySettings' | 'onClose'>)}
      companySettings={ctx.companySettings}
      onClose={() => ctx.navigateTo('sales')}
    />
  ),
  aiReport: (ctx) => <AiReportPage onBack={() => ctx.navigateTo('dashboard')} />,
  product: (ctx) => <ProductPage onBack={ctx.goBack} />,
  services: (ctx) => <ServicePage onBack={ctx.goBack} />,
  customer: (ctx) => (
    <PartyPage kind={customerKind} onBack={ctx.goBack} onNavigateToBalancePage={() => ctx.navigateTo('salesPayment')} onNavigateToDetail={ctx.openCustomerDetail} />
  ),
  customerDetail: (ctx) => <PartyStatement kind={customerKind} partyId={ctx.selectedCustomerId as number} onBack={ctx.closeCustomerDetail} />,
  supplier: (ctx) => (
    <PartyPage kind={supplierKind} onBack={ctx.goBack} onNavigateToBalancePage={() => ctx.navigateTo('purchasePayment')} onNavigateToDetail={ctx.openSupplierDetail} />
  ),
  supplierDetail: (ctx) => <PartyStatement kind={supplierKind} partyId={ctx.selectedSupplierId as number} onBack={ctx.closeSupplierDetail} />,
  unit: (ctx) => <UnitPage onBack={() => ctx.navigateTo('dashboard')} />,
  purchase: (ctx) => <PurchasePage onBack={ctx.goBack} />,
  purchasePayment: (ctx) => <PurchasePaymentPage onBack={() => ctx.navigateTo('dashboard')} />,
  sales: (ctx) => <SalesPage onBack={ctx.goBack} onOpenInvoice={ctx.openInvoice} />,
  salesPayment: (ctx) => <SalesPaymentPage onBack={() => ctx.navigateTo('dashboard')} />,
  stock: (ctx) => <StockPage onBack={ctx.goBack} />,
};

// Pages that only make sense with something selected.
const needs: Partial<Record<PageId, (ctx: PageContext) => boolean>> = {
  invoice: (ctx) => ctx.invoiceData !== null,
  supplierDetail: (ctx) => ctx.selectedSupplierId !== null,
  customerDetail: (ctx) => ctx.selectedCustomerId !== null,
};

export function renderPage(ctx: PageContext): ReactNode {
  const page = ctx.currentPage as PageId;
  const screen = screens[page];
  const ready = needs[page]?.(ctx) ?? true;
  // Keyed by the page id, so that each change of page orders the menu cards afresh.
  return screen && ready ? screen(ctx) : <Dashboard key={page} {...ctx.dashboard} />;
}
