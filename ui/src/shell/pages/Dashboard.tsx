import { LogOut, Moon, Sun } from 'lucide-react';
import { formatCompactNumber, formatNumber } from '../format';
import Footer from '../components/Footer';
import type { DashboardProps } from '../rootTypes';

/** The home screen: the company, the user and the five figures. */
export default function Dashboard({ dashboardStats, statsLoading, companySettings, currentUser, darkTheme, toggleTheme, logout }: DashboardProps) {
  const figures: [string, string][] = [
    ['اجناس', formatNumber(dashboardStats.productsCount)],
    ['تمویل کنندگان', formatNumber(dashboardStats.suppliersCount)],
    ['خریداری ها', formatNumber(dashboardStats.purchasesCount)],
    ['درآمد ماهانه', formatCompactNumber(dashboardStats.monthlyIncome)],
    ['کسرها', formatNumber(dashboardStats.deductionsCount)],
  ];
  return (
    <div dir="rtl" className="flex min-h-screen flex-col bg-gray-50 p-6 text-gray-900 dark:bg-gray-900 dark:text-white">
      <header className="mb-8 flex items-center justify-between">
        <div>
          <h1 className="text-2xl font-bold">Korvel</h1>
          <p className="text-sm text-gray-500 dark:text-gray-400">{companySettings?.name || 'سیستم مدیریت مالی'}</p>
        </div>
        <div className="flex items-center gap-3">
          <div className="text-left text-sm">
            <p className="font-semibold">{currentUser.username}</p>
            <p className="text-gray-500 dark:text-gray-400">{currentUser.email}</p>
          </div>
          <button
            type="button"
            onClick={toggleTheme}
            title={darkTheme ? 'روشن کردن تم' : 'تاریک کردن تم'}
            className="rounded-xl bg-white p-2 shadow dark:bg-gray-800"
          >
            {darkTheme ? <Sun size={20} /> : <Moon size={20} />}
          </button>
          <button type="button" onClick={logout} className="flex items-center gap-2 rounded-xl bg-red-500 px-4 py-2 text-white">
            <LogOut size={18} />
            خروج
          </button>
        </div>
      </header>
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-5">
        {figures.map(([label, value]) => (
          <div key={label} className="rounded-2xl bg-white p-5 shadow dark:bg-gray-800">
            <p className="text-sm text-gray-500 dark:text-gray-400">{label}</p>
            <p className="mt-2 text-2xl font-bold">{statsLoading ? '...' : value}</p>
          </div>
        ))}
      </div>
      <Footer />
    </div>
  );
}
