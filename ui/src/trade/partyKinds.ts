// Customers and suppliers share one page and one statement; this table holds every point where
// the two differ: commands, documents and their payments, keys, pages and texts.
import {
  createCustomer,
  createSupplier,
  deleteCustomer,
  deleteSupplier,
  getCustomers,
  getSuppliers,
  updateCustomer,
  updateSupplier,
} from '../commands/catalogue';
import { initCustomersTable, initPurchasePaymentsTable, initSuppliersTable } from '../commands/tables';
import type { PageId } from '../kit/pageTypes';
import { formatNumber } from '../kit/format';
import { formatPersianDate } from '../kit/dates';
import { initLogged } from '../kit/tableSetup';
import { getPurchases, getSales } from '../commands/lists';
import { deletePurchasePayment, getPurchase, getPurchaseAdditionalCosts, getPurchasePaymentsByPurchase } from '../commands/purchases';
import { deleteSalePayment, getSale, getSaleAdditionalCosts, getSalePayments } from '../commands/sales';
import {
  type AdditionalCost,
  type DocItem,
  type PurchaseDoc,
  type PurchasePayment,
  type SaleDoc,
  type SalePayment,
  type ServiceItem,
} from './partyDocuments';
import { sum, type PartyDoc } from './partyTotals';

/** A sale or purchase with what the party pages need of it. */
export interface Doc extends PartyDoc {
  /** The sale's own paid figure (customers' list totals); suppliers have none. */
  paid_amount?: number;
  currency_id: number | null;
  exchange_rate: number;
}

/** A payment: the part it pays and the texts of its lines. */
export interface Payment {
  id: number;
  paid: number;
  date: string;
  /** The balance dialog's line. */
  line: string;
  /** The line under it (date, notes). */
  under: string;
  /** The statement's line. */
  statementLine: string;
}

export interface DocDetail {
  items: DocItem[];
  serviceItems: ServiceItem[] | null;
}

export interface PartyTexts {
  title: string;
  add: string;
  docsTotal: string;
  namePlaceholder: string;
  created: string;
  updated: string;
  deleted: string;
  createFailed: string;
  updateFailed: string;
  deleteFailed: string;
  listFailed: string;
  deleteQuestion: string;
  balanceSubtitle: string;
  docsHeading: string;
  noDocs: string;
  paymentSummary: string;
  balanceButton: string;
  detailTitle: string;
  // The statement's texts.
  statementTitle: string;
  statementDocs: string;
  statementDoc: string;
  statementItems: string;
  statementDocNumber: string;
  notFound: string;
}

export interface PartyKind {
  page: 'customer' | 'supplier';
  list: typeof getCustomers;
  create: typeof createCustomer;
  update: typeof updateCustomer;
  remove: typeof deleteCustomer;
  /** The table preparation before the list; failures only logged. */
  prepare: () => Promise<void>;
  /** Every document of the 10000 newest, newest date first. */
  readDocs: () => Promise<Doc[]>;
  readPayments: (docId: number) => Promise<Payment[]>;
  deletePayment: (id: number) => Promise<string>;
  /** Whether the list's paid total is read from each document's payments (suppliers) or from the document. */
  listPaidFromPayments: boolean;
  readDetail: (docId: number) => Promise<DocDetail>;
  readCosts: (docId: number) => Promise<AdditionalCost[]>;
  /** The balance dialog's card head of a document. */
  docHeading: (doc: Doc, partyName: string) => string;
  viewModeKey: string;
  balancePage: PageId;
  detailPage: PageId;
  avatar: string;
  statementAvatar: string;
  showPhoneInBalance: boolean;
  texts: PartyTexts;
}

const saleDoc = (s: SaleDoc): Doc => ({
  id: s.id,
  partyId: s.customer_id,
  date: s.date,
  total_amount: s.total_amount,
  paid_amount: s.paid_amount,
  currency_id: s.currency_id,
  exchange_rate: s.exchange_rate,
});
const purchaseDoc = (p: PurchaseDoc): Doc => ({
  id: p.id,
  partyId: p.supplier_id,
  date: p.date,
  total_amount: p.total_amount,
  currency_id: p.currency_id,
  exchange_rate: 1,
});

const salePayment = (p: SalePayment): Payment => ({
  id: p.id,
  paid: p.amount,
  date: p.date,
  line: `${formatNumber(p.amount)} افغانی`,
  under: formatPersianDate(p.date),
  statementLine: `${formatNumber(p.amount)} افغانی`,
});
const purchasePayment = (p: PurchasePayment): Payment => ({
  id: p.id,
  paid: p.total,
  date: p.date,
  line: `${formatNumber(p.amount)} ${p.currency} × ${p.rate} = ${formatNumber(p.total)} افغانی`,
  under: formatPersianDate(p.date) + (p.notes ? ` • ${p.notes}` : ''),
  statementLine: `${formatNumber(p.total)} (${p.currency})`,
});

const ALL = 10000;

export const customerKind: PartyKind = {
  page: 'customer',
  list: getCustomers,
  create: createCustomer,
  update: updateCustomer,
  remove: deleteCustomer,
  prepare: () => initLogged(initCustomersTable),
  readDocs: async () => (await getSales(1, ALL, '', 'date', 'desc')).items.map(saleDoc),
  readPayments: async (id) => (await getSalePayments(id)).map(salePayment),
  deletePayment: deleteSalePayment,
  listPaidFromPayments: false,
  readDetail: async (id) => {
    const { items, service_items } = await getSale(id);
    return { items, serviceItems: service_items };
  },
  readCosts: getSaleAdditionalCosts,
  docHeading: (doc) => `فروش #${doc.id} - ${formatPersianDate(doc.date)}`,
  viewModeKey: 'customerViewMode',
  balancePage: 'salesPayment',
  detailPage: 'customerDetail',
  avatar: 'from-blue-500 to-indigo-500',
  statementAvatar: 'from-indigo-500 to-indigo-700',
  showPhoneInBalance: true,
  texts: {
    title: 'مشتری ها',
    add: 'افزودن مشتری جدید',
    docsTotal: 'مجموع فروشها',
    namePlaceholder: 'نام کامل مشتری را وارد کنید',
    created: 'مشتری با موفقیت ایجاد شد',
    updated: 'مشتری با موفقیت بروزرسانی شد',
    deleted: 'مشتری با موفقیت حذف شد',
    createFailed: 'خطا در ایجاد مشتری',
    updateFailed: 'خطا در بروزرسانی مشتری',
    deleteFailed: 'خطا در حذف مشتری',
    listFailed: 'خطا در دریافت مشتریها',
    deleteQuestion: 'آیا از حذف این مشتری اطمینان دارید؟',
    balanceSubtitle: 'مشاهده فروشها و پرداختهای مشتری',
    docsHeading: 'فروش',
    noDocs: 'هیچ فروشی ثبت نشده است',
    paymentSummary: 'مبلغ کل فروش',
    balanceButton: 'بیلانس مشتریان',
    detailTitle: 'صفحه مشتری',
    statementTitle: 'بیلانس مشتری',
    statementDocs: 'فروشها',
    statementDoc: 'فروش',
    statementItems: 'آیتمهای فروش',
    statementDocNumber: 'شماره فروش',
    notFound: 'مشتری یافت نشد',
  },
};

export const supplierKind: PartyKind = {
  page: 'supplier',
  list: getSuppliers,
  create: createSupplier,
  update: updateSupplier,
  remove: deleteSupplier,
  prepare: async () => {
    await initLogged(initSuppliersTable);
    await initLogged(initPurchasePaymentsTable);
  },
  readDocs: async () => (await getPurchases(1, ALL, '', 'date', 'desc')).items.map(purchaseDoc),
  readPayments: async (id) => (await getPurchasePaymentsByPurchase(id)).map(purchasePayment),
  deletePayment: deletePurchasePayment,
  listPaidFromPayments: true,
  readDetail: async (id) => ({ items: (await getPurchase(id)).items, serviceItems: null }),
  readCosts: getPurchaseAdditionalCosts,
  docHeading: (doc, partyName) => `${partyName} - ${formatPersianDate(doc.date)}`,
  viewModeKey: 'supplierViewMode',
  balancePage: 'purchasePayment',
  detailPage: 'supplierDetail',
  avatar: 'from-green-500 to-teal-500',
  statementAvatar: 'from-teal-500 to-teal-700',
  showPhoneInBalance: false,
  texts: {
    title: 'تمویل کننده ها',
    add: 'افزودن تمویل کننده جدید',
    docsTotal: 'مجموع خریداریها',
    namePlaceholder: 'نام کامل تمویل کننده را وارد کنید',
    created: 'تمویل کننده با موفقیت ایجاد شد',
    updated: 'تمویل کننده با موفقیت بروزرسانی شد',
    deleted: 'تمویل کننده با موفقیت حذف شد',
    createFailed: 'خطا در ایجاد تمویل کننده',
    updateFailed: 'خطا در بروزرسانی تمویل کننده',
    deleteFailed: 'خطا در حذف تمویل کننده',
    listFailed: 'خطا در دریافت تمویل کنندهها',
    deleteQuestion: 'آیا از حذف این تمویل کننده اطمینان دارید؟',
    balanceSubtitle: 'مشاهده خریداریها و پرداختهای تمویل کننده',
    docsHeading: 'خریداری',
    noDocs: 'هیچ خریداری ثبت نشده است',
    paymentSummary: 'مبلغ کل خریداری',
    balanceButton: 'بیلانس تمویل کننده ها',
    detailTitle: 'صفحه تمویل کننده',
    statementTitle: 'بیلانس تمویل کننده',
    statementDocs: 'خریداریها',
    statementDoc: 'خریداری',
    statementItems: 'آیتمهای خریداری',
    statementDocNumber: 'شماره خریداری',
    notFound: 'تمویل کننده یافت نشد',
  },
};

/** The list's paid figure of one document, from its own paid figure or from its payments. */
export async function listPaidOf(kind: PartyKind, doc: Doc): Promise<number> {
  if (!kind.listPaidFromPayments) return doc.paid_amount ?? 0;
  try {
    return sum((await kind.readPayments(doc.id)).map((p) => p.paid));
  } catch (err) {
    console.error('Error loading purchase payments:', err);
    return 0;
  }
}
