// What the root view shares with the screens it shows.
import type { CompanySettings, User } from '../commands/types';
import type { DashboardStats } from './dashboard/dashboardStats';
import type { InvoiceData } from '../kit/pageTypes';

export interface DashboardProps {
  dashboardStats: DashboardStats;
  statsLoading: boolean;
  companySettings: CompanySettings | null;
  currentUser: User;
  darkTheme: boolean;
  aiDialogOpen: boolean;
  setAiDialogOpen: (open: boolean) => void;
  /** Loads the figures again without the loading state (after the AI dialog succeeds). */
  refreshStats: () => void;
  navigateTo: (page: string) => void;
  toggleTheme: () => void;
  logout: () => void;
}

/** Everything the page table hands to the screens. */
export interface PageContext {
  currentPage: string;
  dashboard: DashboardProps;
  currentUser: User;
  companySettings: CompanySettings | null;
  /** Takes the company record the settings page has just saved as the one every screen shows. */
  companySaved: (saved: CompanySettings) => void;
  navigateTo: (page: string) => void;
  goBack: () => void;
  selectedSupplierId: number | null;
  selectedCustomerId: number | null;
  invoiceData: InvoiceData | null;
  openSupplierDetail: (id: number) => void;
  closeSupplierDetail: () => void;
  openCustomerDetail: (id: number) => void;
  closeCustomerDetail: () => void;
  openInvoice: (data: InvoiceData) => void;
  replaceCurrentUser: (user: User) => void;
}
