// The customer and supplier pages' texts and the documents seeded for a party, shared by the
// groups of the party pages and of the statements.

// Per kind: the page's texts, the party that the flow makes, and its seeded documents. Every
// kind's documents come to 2 documents whose figures the list, the dialog and the statement show.
export const kinds = [
  {
    name: 'customers',
    card: 'مدیریت مشتری ها',
    add: 'افزودن مشتری جدید',
    namePlaceholder: 'نام کامل مشتری را وارد کنید',
    created: 'مشتری با موفقیت ایجاد شد',
    updated: 'مشتری با موفقیت بروزرسانی شد',
    deleted: 'مشتری با موفقیت حذف شد',
    deleteFailed: 'خطا در حذف مشتری',
    question: 'آیا از حذف این مشتری اطمینان دارید؟',
    detail: 'صفحه مشتری',
    statementTitle: 'بیلانس مشتری',
    party: 'حمید',
    table: 'customers',
    payments: 'sale_payments',
    // Sale 1: 1,000 paid 300 + 200, with a product line, a service line and a cost; sale 2: 1,000 paid 1,200.
    documents: (id) => [
      ["INSERT INTO products (id, name) VALUES (50, 'چای سبز')"],
      ["INSERT INTO services (id, name, price) VALUES (50, 'نصب', 250)"],
      ["INSERT INTO sales (id, customer_id, date, currency_id, exchange_rate, total_amount, paid_amount) VALUES (51, ?, '2025-03-01', 1, 1, 1000, 500)", [id]],
      ['INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total) VALUES (51, 50, 1, 100, 5, 500)'],
      ["INSERT INTO sale_service_items (sale_id, service_id, name, price, quantity, total) VALUES (51, 50, 'نصب', 250, 2, 500)"],
      ["INSERT INTO sale_additional_costs (sale_id, name, amount) VALUES (51, 'کرایه', 50)"],
      ["INSERT INTO sale_payments (sale_id, currency_id, exchange_rate, amount, base_amount, date) VALUES (51, 1, 1, 300, 300, '2025-03-02'), (51, 1, 1, 200, 200, '2025-03-03')"],
      ["INSERT INTO sales (id, customer_id, date, currency_id, exchange_rate, total_amount, paid_amount) VALUES (52, ?, '2025-02-01', 1, 1, 1000, 1200)", [id]],
      ["INSERT INTO sale_payments (sale_id, currency_id, exchange_rate, amount, base_amount, date) VALUES (52, 1, 1, 1200, 1200, '2025-02-01')"],
    ],
    totals: ['2,000 افغانی', '1,700 افغانی', '300 افغانی'],
    // [document id, paid, remaining, red] as the statement shows them.
    statementRows: [
      [51, '500', '500', true],
      [52, '1,200', '-200', false],
    ],
    payDoc: 51,
    expanded: ['آیتمهای فروش', 'چای سبز', 'خدمات', 'نصب', 'هزینههای اضافی', '50 افغانی', 'پرداختها', '300 افغانی'],
  },
  {
    name: 'suppliers',
    card: 'تمویل کننده ها',
    add: 'افزودن تمویل کننده جدید',
    namePlaceholder: 'نام کامل تمویل کننده را وارد کنید',
    created: 'تمویل کننده با موفقیت ایجاد شد',
    updated: 'تمویل کننده با موفقیت بروزرسانی شد',
    deleted: 'تمویل کننده با موفقیت حذف شد',
    deleteFailed: 'خطا در حذف تمویل کننده',
    question: 'آیا از حذف این تمویل کننده اطمینان دارید؟',
    detail: 'صفحه تمویل کننده',
    statementTitle: 'بیلانس تمویل کننده',
    party: 'کریم',
    table: 'suppliers',
    payments: 'purchase_payments',
    // Purchase 61: 700, paid by 10 کلدار at 70; purchase 62: 500, unpaid.
    documents: (id) => [
      ["INSERT INTO products (id, name) VALUES (60, 'برنج')"],
      ["INSERT INTO purchases (id, supplier_id, date, currency_id, total_amount) VALUES (61, ?, '2025-03-01', 1, 700)", [id]],
      ['INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, total) VALUES (61, 60, 1, 70, 10, 700)'],
      ["INSERT INTO purchase_payments (purchase_id, amount, currency, rate, total, date) VALUES (61, 10, 'کلدار', 70, 700, '2025-03-02')"],
      ["INSERT INTO purchases (id, supplier_id, date, currency_id, total_amount) VALUES (62, ?, '2025-02-01', 1, 500)", [id]],
    ],
    totals: ['1,200 افغانی', '700 افغانی', '500 افغانی'],
    statementRows: [
      [61, '700', '0', false],
      [62, '0', '500', true],
    ],
    payDoc: 62,
    expanded: ['آیتمهای خریداری', 'برنج', 'پرداختها', '700 (کلدار)'],
  },
];

