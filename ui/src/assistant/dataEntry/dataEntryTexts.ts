// The AI data-entry dialog's own texts.
export const dataEntryTexts = {
  title: 'ایجاد و بروزرسانی با هوش مصنوعی',
  close: 'بستن',
  needCredentials: 'برای استفاده، شناسه اپ و توکن احراز هویت Puter را وارد کنید (مثل گزارش هوشمند).',
  appIdLabel: 'شناسه اپ Puter',
  tokenLabel: 'توکن احراز هویت Puter',
  suggestions: [
    'ارز جدید اضافه کن',
    'یک مشتری ثبت کن',
    'واحد کیلوگرم اضافه کن',
    'نوع مصارف جدید',
    'create currency USD with rate 1',
    'یک تمویلکننده اضافه کن',
  ],
  processing: 'در حال پردازش…',
  placeholder: 'مثال: ارز USD با نرخ ۱ ایجاد کن، یا یک مشتری با نام احمد و تلفن ۰۷۰۰...',
  send: 'ارسال',
  failed: 'خطا: ',
} as const;
