import { Suspense, useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { MotionConfig } from 'framer-motion';
import { paintedOnCpu } from '../kit/motion/motionRest';
import { dbCreate, dbIsOpen, dbOpen } from '../commands/database';
import { getCompanySettings } from '../commands/company';
import { initCompanySettingsTable } from '../commands/tables';
import type { CompanySettings, User } from '../commands/types';
import { startAiCredentialPolling } from '../assistant/credentialPolling';
import { applyFont } from './fonts';
import { applyTheme, initialDarkTheme } from './theme';
import { installNewSaleShortcut } from './shortcut';
import { installClickSound } from './clickSound';
import { installFieldMessages } from '../kit/fieldMessages';
import { installNumberFieldDigits } from '../kit/numberFieldDigits';
import { startDailyBackupTimers } from './dailyBackup';
import { checkForUpdatesOnStartup } from './update';
import { emptyDashboardStats, getDashboardStats, type DashboardStats } from './dashboard/dashboardStats';
import DatabaseConfigScreen from './DatabaseConfigScreen';
import LoginScreen from './LoginScreen';
import { renderPage } from './pages';
import type { PageContext } from './rootTypes';
import type { InvoiceData } from '../kit/pageTypes';

function WaitingView() {
  return (
    <div dir="rtl" className="flex min-h-screen flex-col items-center justify-center gap-4 bg-gray-50 dark:bg-gray-900">
      <div className="h-12 w-12 animate-spin rounded-full border-4 border-purple-600 border-t-transparent" />
      <p className="text-gray-600 dark:text-gray-300">در حال بررسی پایگاه داده...</p>
    </div>
  );
}

function RootView() {
  const [currentUser, setCurrentUser] = useState<User | null>(null);
  const [databaseReady, setDatabaseReady] = useState<boolean | null>(null);
  const [databaseError, setDatabaseError] = useState<string | null>(null);
  const [currentPage, setCurrentPage] = useState<string>('dashboard');
  const [dashboardStats, setDashboardStats] = useState<DashboardStats>(emptyDashboardStats);
  const [statsLoading, setStatsLoading] = useState(false);
  const [companySettings, setCompanySettings] = useState<CompanySettings | null>(null);
  const [selectedSupplierId, setSelectedSupplierId] = useState<number | null>(null);
  const [selectedCustomerId, setSelectedCustomerId] = useState<number | null>(null);
  const [invoiceData, setInvoiceData] = useState<InvoiceData | null>(null);
  const [aiDialogOpen, setAiDialogOpen] = useState(false);
  const [darkTheme, setDarkTheme] = useState(initialDarkTheme);

  // The shortcut listener lives for the whole window; it reads the page at the moment of the key press.
  const pageRef = useRef(currentPage);
  pageRef.current = currentPage;

  useLayoutEffect(() => applyTheme(darkTheme), [darkTheme]);
  // A screen opens at its top, whatever the one before was scrolled to.
  useLayoutEffect(() => window.scrollTo(0, 0), [currentPage]);

  const runDatabaseCheck = useCallback(async () => {
    setDatabaseError(null);
    setDatabaseReady(null);
    let open: boolean;
    try {
      open = await dbIsOpen();
    } catch {
      setDatabaseError('Database check failed');
      setDatabaseReady(false);
      return;
    }
    if (open) {
      setDatabaseReady(true);
      return;
    }
    try {
      await dbOpen('');
      setDatabaseReady(true);
      return;
    } catch (err) {
      console.warn('Database open failed, will try create:', err);
    }
    try {
      await dbCreate('');
      setDatabaseReady(true);
    } catch (err) {
      setDatabaseError(String(err));
      setDatabaseReady(false);
    }
  }, []);

  useEffect(() => {
    checkForUpdatesOnStartup().catch((err) => console.error('Update check:', err));
    const stopPolling = startAiCredentialPolling(5000);
    const removeShortcut = installNewSaleShortcut(
      () => pageRef.current,
      () => setCurrentPage('sales'),
    );
    void runDatabaseCheck();
    const removeClickSound = installClickSound();
    const removeFieldMessages = installFieldMessages();
    const removeNumberFieldDigits = installNumberFieldDigits();
    return () => {
      stopPolling();
      removeShortcut();
      removeClickSound();
      removeFieldMessages();
      removeNumberFieldDigits();
    };
  }, [runDatabaseCheck]);

  // Each sign-in (and each replacement of the user after a profile edit) loads the company settings
  // and restarts the daily backup timers; signing out stops them. A save on the company page
  // replaces the settings at once (companySaved), so the dashboard and the sale invoice never
  // show the record as it was at sign-in.
  useEffect(() => {
    if (!currentUser) return;
    (async () => {
      try {
        await initCompanySettingsTable();
        const settings = await getCompanySettings();
        setCompanySettings(settings);
        await applyFont(settings.font || null);
      } catch (err) {
        console.error('Error loading company settings:', err);
      }
    })();
    return startDailyBackupTimers();
  }, [currentUser]);

  useEffect(() => {
    if (!currentUser || currentPage !== 'dashboard') return;
    let live = true;
    setStatsLoading(true);
    getDashboardStats()
      .then((stats) => live && setDashboardStats(stats))
      .catch((err) => console.error('Error loading dashboard stats:', err))
      .finally(() => setStatsLoading(false));
    return () => {
      live = false;
    };
  }, [currentUser, currentPage]);

  const navigateTo = useCallback((page: string) => setCurrentPage(page), []);
  const toggleTheme = useCallback(() => setDarkTheme((dark) => !dark), []);
  const logout = useCallback(() => {
    setCurrentUser(null);
    setCurrentPage('dashboard');
  }, []);
  const refreshStats = useCallback(() => {
    getDashboardStats()
      .then(setDashboardStats)
      .catch((err) => console.error('Error loading dashboard stats:', err));
  }, []);

  if (!currentUser) {
    if (databaseReady === null) return <WaitingView />;
    if (!databaseReady) return <DatabaseConfigScreen dbError={databaseError} onSaveSuccess={runDatabaseCheck} />;
    return <LoginScreen onLoginSuccess={setCurrentUser} />;
  }

  const ctx: PageContext = {
    currentPage,
    currentUser,
    companySettings,
    companySaved: setCompanySettings,
    navigateTo,
    goBack: () => setCurrentPage('dashboard'),
    dashboard: {
      dashboardStats,
      statsLoading,
      companySettings,
      currentUser,
      darkTheme,
      aiDialogOpen,
      setAiDialogOpen,
      refreshStats,
      navigateTo,
      toggleTheme,
      logout,
    },
    selectedSupplierId,
    selectedCustomerId,
    invoiceData,
    openSupplierDetail: (id) => {
      setSelectedSupplierId(id);
      setCurrentPage('supplierDetail');
    },
    closeSupplierDetail: () => {
      setCurrentPage('supplier');
      setSelectedSupplierId(null);
    },
    openCustomerDetail: (id) => {
      setSelectedCustomerId(id);
      setCurrentPage('customerDetail');
    },
    closeCustomerDetail: () => {
      setCurrentPage('customer');
      setSelectedCustomerId(null);
    },
    openInvoice: (data) => {
      setInvoiceData(data);
      setCurrentPage('invoice');
    },
    replaceCurrentUser: setCurrentUser,
  };
  // A screen's code arrives from the app's own files within a few frames: nothing moves meanwhile.
  return <Suspense fallback={<div className="min-h-screen" aria-busy="true" />}>{renderPage(ctx)}</Suspense>;
}

/**
 * The root view; who asks the system for less motion gets every animation of it at its end,
 * and where the page is painted on the processor screens and dialogs appear in place at once.
 */
export default function AppRoot() {
  return (
    <MotionConfig reducedMotion="user" skipAnimations={paintedOnCpu()}>
      <RootView />
    </MotionConfig>
  );
}
