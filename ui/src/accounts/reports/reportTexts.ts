// The reports screen's own texts.
export const reportTexts = {
  back: 'بازگشت',
  heading: 'سیستم گزارشگیری',
  type: 'نوع گزارش',
  from: 'از تاریخ',
  to: 'تا تاریخ',
  fromPlaceholder: 'انتخاب تاریخ شروع',
  toPlaceholder: 'انتخاب تاریخ پایان',
  customer: 'جستجوی مشتری (اختیاری)',
  allCustomers: 'همه مشتریان',
  supplier: 'جستجوی تمویلکننده (اختیاری)',
  allSuppliers: 'همه تمویلکنندگان',
  presets: 'بازههای زمانی پیشفرض',
  advanced: 'گزینههای پیشرفته',
  includeExpenses: 'شامل مصارف',
  groupBy: 'نمایش تفکیکی:',
  groupings: [
    { value: 'none', label: 'بدون تفکیک' },
    { value: 'product', label: 'بر اساس محصول' },
    { value: 'month', label: 'بر اساس ماه' },
  ] as const,
  generate: 'تولید گزارش',
  generating: 'در حال تولید گزارش...',
  wait: 'لطفاً صبر کنید...',
  print: 'چاپ',
  exportExcel: 'خروجی Excel',
  exporting: 'در حال آمادهسازی…',
  companyFallback: 'شرکت',
  phone: 'تلفن: ',
  address: 'آدرس: ',
  fromLine: 'از تاریخ: ',
  toLine: ' تا تاریخ:',
  noData: 'دادهای یافت نشد',
  errors: {
    datesRequired: 'لطفاً تاریخ شروع و پایان را انتخاب کنید',
    datesOrder: 'تاریخ شروع باید قبل از تاریخ پایان باشد',
    generate: 'خطا در تولید گزارش: ',
    unknown: 'خطای نامشخص',
    noReport: 'ابتدا گزارش را تولید کنید',
    excel: 'خطا در ذخیره Excel: ',
  },
  success: {
    generated: 'گزارش با موفقیت تولید شد',
    excel: 'فایل Excel دانلود شد',
  },
};

/** A failure's message, or "خطای نامشخص" when it carries none (a command's bare error text). */
export function failureMessage(err: unknown): string {
  if (err instanceof Error && err.message) return err.message;
  return reportTexts.errors.unknown;
}
