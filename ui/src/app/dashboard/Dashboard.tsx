import { useState } from 'react';
import { motion } from 'framer-motion';
import { ArrowLeft, Box, CircleDollarSign, LogOut, Moon, Pencil, ShoppingBag, Sparkles, Sun, UsersRound, type LucideIcon } from 'lucide-react';
import { formatCompactNumber, formatNumber } from '../../kit/format';
import Footer from '../../kit/components/Footer';
import { gestureTransition } from '../../kit/components/gesture';
import { entranceSpring } from '../../kit/motion/entrance';
import AiCreateUpdateDialog from '../../assistant/dataEntry/AiCreateUpdateDialog';
import type { DashboardProps } from '../rootTypes';
import type { DashboardStats } from './dashboardStats';
import { dashboardMenuItems, type DashboardMenuItem } from './dashboardMenu';
import { getDashboardUsage, orderByUsage, recordDashboardUsage } from './dashboardUsage';

interface StatCard {
  label: string;
  value: (stats: DashboardStats) => string;
  icon: LucideIcon;
  color: string;
}

const statCards: StatCard[] = [
  { label: 'اجناس', value: (s) => formatNumber(s.productsCount), icon: Box, color: 'from-purple-500 to-indigo-500' },
  { label: 'تمویل کنندگان', value: (s) => formatNumber(s.suppliersCount), icon: UsersRound, color: 'from-green-500 to-emerald-500' },
  { label: 'خریداری ها', value: (s) => formatNumber(s.purchasesCount), icon: ShoppingBag, color: 'from-blue-500 to-cyan-500' },
  { label: 'درآمد ماهانه', value: (s) => formatCompactNumber(s.monthlyIncome), icon: CircleDollarSign, color: 'from-amber-500 to-orange-500' },
  { label: 'کسرها', value: (s) => formatNumber(s.deductionsCount), icon: CircleDollarSign, color: 'from-red-500 to-pink-500' },
];

const iconProps = { size: 24, strokeWidth: 2 } as const;
const fadeUp = (delay: number) => ({
  initial: { opacity: 0, y: 20 },
  animate: { opacity: 1, y: 0 },
  transition: { ...entranceSpring, delay },
  whileHover: { y: -4, transition: gestureTransition },
});

function Header({ companySettings, currentUser, darkTheme, toggleTheme, navigateTo, logout }: DashboardProps) {
  const [logoFailed, setLogoFailed] = useState(false);
  const initial = currentUser.username.charAt(0).toUpperCase();
  return (
    <header className="sticky top-0 z-40 border-b border-gray-200 bg-white/95 dark:border-gray-700 dark:bg-gray-900/95">
      <div className="mx-auto flex max-w-7xl items-center justify-between gap-4 px-6 py-4">
        <div className="flex items-center gap-3">
          {!logoFailed && <img src="/logo.jpeg" alt="Korvel Logo" className="h-12 w-12 rounded-xl object-cover shadow" onError={() => setLogoFailed(true)} />}
          <div>
            <h1 className="bg-gradient-to-r from-purple-600 to-blue-600 bg-clip-text text-2xl font-black text-transparent dark:from-purple-300 dark:to-blue-300">
              Korvel
            </h1>
            <p className="text-sm text-gray-500 dark:text-gray-400">{companySettings?.name || 'سیستم مدیریت مالی'}</p>
          </div>
        </div>
        <div className="flex items-center gap-3">
          <div className="hidden text-left text-sm sm:block">
            <p className="font-semibold text-gray-900 dark:text-white">{currentUser.username}</p>
            <p className="text-gray-500 dark:text-gray-400">{currentUser.email}</p>
          </div>
          <button
            type="button"
            onClick={toggleTheme}
            title={darkTheme ? 'روشن کردن تم' : 'تاریک کردن تم'}
            className="rounded-xl bg-gray-100 p-2.5 text-gray-700 hover:bg-gray-200 dark:bg-gray-800 dark:text-yellow-300 dark:hover:bg-gray-700"
          >
            {darkTheme ? <Sun size={20} /> : <Moon size={20} />}
          </button>
          <button type="button" onClick={() => navigateTo('profile')} title="ویرایش پروفایل" className="relative">
            {currentUser.profile_picture ? (
              <img src={currentUser.profile_picture} alt={currentUser.username} className="h-11 w-11 rounded-full object-cover ring-2 ring-purple-500" />
            ) : (
              <span className="flex h-11 w-11 items-center justify-center rounded-full bg-gradient-to-br from-purple-500 to-blue-500 text-lg font-bold text-white">
                {initial}
              </span>
            )}
            <span className="absolute -bottom-1 -left-1 rounded-full bg-white p-1 text-purple-600 shadow dark:bg-gray-800 dark:text-purple-300">
              <Pencil size={10} />
            </span>
          </button>
          <button type="button" onClick={logout} className="flex items-center gap-2 rounded-xl bg-gradient-to-r from-red-500 to-pink-500 px-4 py-2 font-semibold text-white shadow hover:from-red-600 hover:to-pink-600">
            <LogOut size={18} />
            خروج
          </button>
        </div>
      </div>
    </header>
  );
}

function MenuCard({ item, index, onOpen }: { item: DashboardMenuItem; index: number; onOpen: (page: string) => void }) {
  const Icon = item.icon;
  return (
    <motion.button
      type="button"
      {...fadeUp(0.08 + 0.015 * index)}
      onClick={() => onOpen(item.page)}
      className="group flex items-center gap-4 rounded-2xl border border-gray-200 bg-white p-5 text-right shadow-lg hover:shadow-xl dark:border-gray-700 dark:bg-gray-800"
    >
      <span className={`flex h-14 w-14 shrink-0 items-center justify-center rounded-xl bg-gradient-to-br text-white shadow ${item.color}`}>
        <Icon {...iconProps} />
      </span>
      <span className="min-w-0 flex-1">
        <span className="block font-bold text-gray-900 dark:text-white">{item.title}</span>
        <span className="block truncate text-sm text-gray-500 dark:text-gray-400">{item.description}</span>
      </span>
      <ArrowLeft size={20} className="shrink-0 text-gray-400 group-hover:text-purple-600 dark:group-hover:text-purple-300" />
    </motion.button>
  );
}

/** The home screen: the company, the user, five figures and the menu cards, most used first. */
export default function Dashboard(props: DashboardProps) {
  const { dashboardStats, statsLoading, navigateTo, setAiDialogOpen } = props;
  // Worked out when the dashboard is shown; the cards do not move while the user looks at them.
  const [menu] = useState(() => orderByUsage(dashboardMenuItems, getDashboardUsage()));

  const open = (page: string) => {
    recordDashboardUsage(page);
    navigateTo(page);
  };

  return (
    <div dir="rtl" className="flex min-h-screen flex-col bg-gradient-to-br from-gray-50 via-purple-50/40 to-blue-50/40 text-gray-900 dark:from-gray-900 dark:via-gray-900 dark:to-gray-800 dark:text-white">
      <Header {...props} />
      <main className="mx-auto w-full max-w-7xl flex-1 px-6 py-8">
        {/* The columns step up 16 px before the usual widths: the window's own scroll bar, where
            the page draws it, is not counted in the width, and at 1024 and 1280 px the rows
            keep their three and five columns with it. */}
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 min-[63rem]:grid-cols-3 min-[79rem]:grid-cols-5">
          {statCards.map((card, n) => {
            const Icon = card.icon;
            return (
              <motion.div key={card.label} {...fadeUp(0.05 + 0.03 * n)} className="flex items-center justify-between rounded-2xl bg-white p-5 shadow-lg dark:bg-gray-800">
                <div>
                  <p className="text-sm text-gray-500 dark:text-gray-400">{card.label}</p>
                  <p className="mt-2 text-2xl font-bold">{statsLoading ? '...' : card.value(dashboardStats)}</p>
                </div>
                <span className={`flex h-12 w-12 items-center justify-center rounded-xl bg-gradient-to-br text-white ${card.color}`}>
                  <Icon {...iconProps} />
                </span>
              </motion.div>
            );
          })}
        </div>
        <h2 className="mb-6 mt-12 text-xl font-bold">بخش های سیستم</h2>
        <div className="grid grid-cols-1 gap-4 md:grid-cols-2 min-[63rem]:grid-cols-3">
          {menu.map((item, n) => (
            <MenuCard key={item.page} item={item} index={n} onOpen={open} />
          ))}
        </div>
      </main>
      <Footer className="px-6" />
      <AiCreateUpdateDialog
        open={props.aiDialogOpen}
        onClose={() => setAiDialogOpen(false)}
        onSuccess={() => {
          setAiDialogOpen(false);
          props.refreshStats();
        }}
      />
      <motion.button
        type="button"
        onClick={() => setAiDialogOpen(true)}
        title="ایجاد و بروزرسانی با AI"
        whileHover={{ scale: 1.05 }}
        whileTap={{ scale: 0.95 }}
        className="fixed bottom-6 left-6 z-50 flex items-center gap-2 rounded-full bg-gradient-to-r from-violet-600 to-fuchsia-600 px-5 py-3 font-semibold text-white shadow-2xl"
      >
        <Sparkles size={20} />
        ایجاد/بروزرسانی AI
      </motion.button>
    </div>
  );
}
