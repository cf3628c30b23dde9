// The thirteen cards of the dashboard, in the order that breaks ties between equal usage counts.
import {
  Box,
  Briefcase,
  Banknote,
  Building2,
  FileText,
  Lightbulb,
  ShoppingBag,
  ShoppingCart,
  User,
  Users,
  UsersRound,
  Contact,
  type LucideIcon,
} from 'lucide-react';
import type { PageId } from '../../kit/pageTypes';

export interface DashboardMenuItem {
  title: string;
  description: string;
  icon: LucideIcon;
  /** Gradient classes, top-left to bottom-right. */
  color: string;
  page: PageId;
}

export const dashboardMenuItems: readonly DashboardMenuItem[] = [
  { title: 'مدیریت اجناس', description: 'افزودن، ویرایش و مدیریت اجناس و محصولات', icon: Box, color: 'from-indigo-500 to-violet-500', page: 'product' },
  { title: 'مدیریت خریداری', description: 'ثبت و پیگیری خریداری ها از تمویل کننده ها', icon: ShoppingBag, color: 'from-purple-500 to-blue-500', page: 'purchase' },
  { title: 'مدیریت فروشات', description: 'ثبت و مدیریت فروشات، صدور فاکتور و کنترل موجودی', icon: ShoppingCart, color: 'from-emerald-500 to-teal-500', page: 'sales' },
  { title: 'موجودی (بر اساس دسته)', description: 'گزارش موجودی محصولات به تفکیک دسته و شماره دسته', icon: Box, color: 'from-amber-500 to-orange-500', page: 'stock' },
  { title: 'خدمات', description: 'ثبت و مدیریت خدمات با آیتمهای آزاد (نام و قیمت)', icon: Briefcase, color: 'from-teal-500 to-cyan-500', page: 'services' },
  { title: 'تمویل کننده ها', description: 'مدیریت اطلاعات تمویل کننده ها و توزیع کننده ها', icon: Users, color: 'from-green-500 to-teal-500', page: 'supplier' },
  { title: 'مدیریت مشتری ها', description: 'افزودن، ویرایش و مدیریت اطلاعات مشتریان', icon: User, color: 'from-indigo-500 to-blue-500', page: 'customer' },
  { title: 'مدیریت مصارف', description: 'ثبت و مدیریت مصارف و هزینهها', icon: Banknote, color: 'from-red-500 to-pink-500', page: 'expense' },
  { title: 'مدیریت کارمندان', description: 'افزودن، ویرایش و مدیریت اطلاعات کارمندان', icon: UsersRound, color: 'from-violet-500 to-purple-500', page: 'employee' },
  { title: 'مدیریت کاربران', description: 'ایجاد، ویرایش و مدیریت کاربران سیستم', icon: Contact, color: 'from-cyan-500 to-blue-500', page: 'users' },
  { title: 'تنظیمات شرکت', description: 'ویرایش اطلاعات و تنظیمات شرکت', icon: Building2, color: 'from-emerald-500 to-teal-500', page: 'company' },
  { title: 'گزارشها', description: 'تولید و خروجی گزارشهای مختلف با فیلتر تاریخ', icon: FileText, color: 'from-indigo-500 to-purple-500', page: 'report' },
  { title: 'گزارش هوشمند (AI)', description: 'تولید گزارش جدول و چارت بر اساس درخواست متنی', icon: Lightbulb, color: 'from-violet-500 to-fuchsia-500', page: 'aiReport' },
];
