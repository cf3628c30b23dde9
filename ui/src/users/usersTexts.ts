// The users page's texts, grouped as the page uses them.
export const usersTexts = {
  title: 'مدیریت کاربران',
  backToDashboard: 'بازگشت به داشبورد',
  addNew: 'افزودن کاربر جدید',
  edit: 'ویرایش',
  delete: 'حذف',
  cancel: 'لغو',
  save: 'ذخیره',
  username: 'نام کاربری',
  email: 'ایمیل',
  password: 'رمز عبور',
  confirmPassword: 'تأیید رمز عبور',
  fullName: 'نام کامل',
  phone: 'شماره تماس',
  role: 'نقش',
  status: 'وضعیت',
  active: 'فعال',
  inactive: 'غیرفعال',
  createdAt: 'تاریخ ایجاد',
  confirmDelete: 'آیا از حذف این کاربر اطمینان دارید؟',
  profilePicture: 'تصویر پروفایل',
  selectProfilePicture: 'انتخاب تصویر',
  roles: { admin: 'مدیر', user: 'کاربر', editor: 'ویرایشگر' } as Record<string, string>,
  stats: { total: 'مجموع کاربران', active: 'کاربران فعال', inactive: 'کاربران غیرفعال', admins: 'مدیران' },
  success: {
    created: 'کاربر با موفقیت ایجاد شد',
    updated: 'کاربر با موفقیت بروزرسانی شد',
    deleted: 'کاربر با موفقیت حذف شد',
    statusChanged: 'وضعیت کاربر تغییر کرد',
  },
  errors: {
    create: 'خطا در ایجاد کاربر',
    update: 'خطا در بروزرسانی کاربر',
    delete: 'خطا در حذف کاربر',
    fetch: 'خطا در دریافت کاربران',
    usernameRequired: 'نام کاربری الزامی است',
    emailRequired: 'ایمیل الزامی است',
    passwordRequired: 'رمز عبور الزامی است',
    passwordMismatch: 'رمزهای عبور مطابقت ندارند',
    passwordTooShort: 'رمز عبور باید حداقل ۶ کاراکتر باشد',
  },
  placeholders: {
    username: 'نام کاربری را وارد کنید',
    email: 'ایمیل را وارد کنید',
    password: 'رمز عبور را وارد کنید (اختیاری برای ویرایش)',
    confirmPassword: 'رمز عبور را تأیید کنید',
    fullName: 'نام کامل را وارد کنید (اختیاری)',
    phone: 'شماره تماس را وارد کنید (اختیاری)',
    search: 'جستجوی کاربران...',
  },
};

/** The roles the dialog offers, in its order. */
export const roleOptions = ['user', 'editor', 'admin'] as const;

export const roleName = (role: string | null | undefined) => (role ? (usersTexts.roles[role] ?? role) : '');

export function roleBadge(role: string | null | undefined): string {
  if (role === 'admin') return 'from-red-500 to-pink-500';
  if (role === 'editor') return 'from-amber-500 to-orange-500';
  return 'from-blue-500 to-cyan-500';
}
