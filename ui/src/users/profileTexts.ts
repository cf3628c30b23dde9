// The profile page's texts; the role names are the users page's.
export const profileTexts = {
  save: 'ذخیره تغییرات',
  cancel: 'لغو',
  username: 'نام کاربری',
  email: 'ایمیل',
  fullName: 'نام کامل',
  phone: 'شماره تماس',
  currentPassword: 'رمز عبور فعلی',
  newPassword: 'رمز عبور جدید',
  confirmPassword: 'تأیید رمز عبور جدید',
  changePassword: 'تغییر رمز عبور',
  personalInfo: 'اطلاعات شخصی',
  securityInfo: 'امنیت حساب',
  profilePicture: 'تصویر پروفایل',
  selectProfilePicture: 'انتخاب تصویر',
  success: { updated: 'پروفایل با موفقیت بروزرسانی شد' },
  errors: {
    update: 'خطا در بروزرسانی پروفایل',
    fetch: 'خطا در دریافت اطلاعات کاربر',
    currentPasswordRequired: 'رمز عبور فعلی الزامی است',
    newPasswordRequired: 'رمز عبور جدید الزامی است',
    passwordMismatch: 'رمزهای عبور مطابقت ندارند',
    passwordTooShort: 'رمز عبور باید حداقل ۶ کاراکتر باشد',
    incorrectPassword: 'رمز عبور فعلی اشتباه است',
  },
  placeholders: {
    username: 'نام کاربری را وارد کنید',
    email: 'ایمیل را وارد کنید',
    fullName: 'نام کامل خود را وارد کنید',
    phone: 'شماره تماس خود را وارد کنید',
    currentPassword: 'رمز عبور فعلی را وارد کنید',
    newPassword: 'رمز عبور جدید را وارد کنید',
    confirmPassword: 'رمز عبور جدید را تأیید کنید',
  },
};

export interface PasswordFields {
  currentPassword: string;
  newPassword: string;
  confirmPassword: string;
}

/** The first failing check of an open password section, or null; a section left empty checks nothing. */
export function checkPasswordChange(open: boolean, fields: PasswordFields): string | null {
  const { errors } = profileTexts;
  if (!open || (!fields.currentPassword && !fields.newPassword)) return null;
  if (!fields.currentPassword) return errors.currentPasswordRequired;
  if (!fields.newPassword) return errors.newPasswordRequired;
  if (fields.newPassword.length < 6) return errors.passwordTooShort;
  if (fields.newPassword !== fields.confirmPassword) return errors.passwordMismatch;
  return null;
}
