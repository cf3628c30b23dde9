// Supplier balances: every purchase payment a page at a time, each beside its purchase's total,
// what has been paid for it and what is still owed; payments are recorded, edited and deleted here.
import { useCallback, useEffect, useState } from 'react';
import { Plus } from 'lucide-react';
import { getSuppliers } from '../commands/catalogue';
import { getPurchases } from '../commands/lists';
import { getAccounts, getCurrencies, type Account, type Currency } from '../commands/money';
import {
  createPurchasePayment,
  deletePurchasePayment,
  getPurchasePayments,
  getPurchasePaymentsByPurchase,
  updatePurchasePayment,
} from '../commands/purchases';
import { initPurchasePaymentsTable } from '../commands/tables';
import type { Party, Purchase, PurchasePayment } from '../commands/types';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import Footer from '../kit/components/Footer';
import PageHeader from '../kit/components/PageHeader';
import { Amount } from '../kit/components/Ltr';
import { formatPersianDate } from '../kit/dates';
import { formatNumber } from '../kit/format';
import { pageBackground } from '../kit/formParts';
import { runAction } from '../kit/runAction';
import { DeleteConfirm, EditDeleteButtons, SearchBox } from '../kit/pageParts';
import { usePagedQuery } from '../kit/usePagedQuery';
import { prepareTable } from '../kit/tableSetup';
import PurchasePaymentFormDialog from './PurchasePaymentFormDialog';
import { paidOf, paymentsOfEach, type PaymentsByPurchase } from './purchaseFigures';
import {
  checkPurchasePaymentForm,
  emptyPurchasePaymentForm,
  purchaseLabel,
  purchasePaymentFormOf,
  purchasePaymentValuesOf,
  type PurchasePaymentForm,
} from './purchasePaymentForm';
import { useCrudPage } from '../kit/useCrudPage';

interface PurchasePaymentPageProps {
  onBack: () => void;
}

const ALL = 10000;

export default function PurchasePaymentPage({ onBack }: PurchasePaymentPageProps) {
  const { query, setSearch, listProps } = usePagedQuery('date');
  const [payments, setPayments] = useState<PurchasePayment[]>([]);
  const [total, setTotal] = useState(0);
  const [purchases, setPurchases] = useState<Purchase[]>([]);
  const [suppliers, setSuppliers] = useState<Party[]>([]);
  const [currencies, setCurrencies] = useState<Currency[]>([]);
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [paymentsBy, setPaymentsBy] = useState<PaymentsByPurchase>({});
  const [busy, setBusy] = useState(false);

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await prepareTable(initPurchasePaymentsTable);
          const [list, bought, parties, money, held] = await Promise.all([
            getPurchasePayments(query.page, query.perPage, query.search, query.sortBy, query.sortOrder),
            getPurchases(1, ALL, '', 'date', 'desc'),
            getSuppliers(1, ALL, '', 'created_at', 'desc'),
            getCurrencies(),
            getAccounts(),
          ]);
          setPayments(list.items);
          setTotal(list.total);
          setPurchases(bought.items);
          setSuppliers(parties.items);
          setCurrencies(money);
          setAccounts(held);
          setPaymentsBy(await paymentsOfEach(bought.items, getPurchasePaymentsByPurchase));
        },
        failure: 'خطا در دریافت لیست پرداختها',
        logAs: 'Error loading data:',
      }),
    [query],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const {
    formOpen,
    editing,
    form,
    setForm,
    openForm,
    closeForm,
    save,
    deleteId,
    askDelete,
    cancelDelete,
    confirmDelete,
  } = useCrudPage<PurchasePayment, PurchasePaymentForm>({
    emptyForm: () => emptyPurchasePaymentForm(),
    newForm: () => emptyPurchasePaymentForm(currencies[0]?.name ?? ''),
    formOf: purchasePaymentFormOf,
    check: checkPurchasePaymentForm,
    create: (f) => {
      const v = purchasePaymentValuesOf(f);
      return createPurchasePayment(v.purchaseId, v.accountId, v.amount, v.currency, v.rate, v.date, v.notes);
    },
    update: (p, f) => {
      const v = purchasePaymentValuesOf(f);
      return updatePurchasePayment(p.id, v.amount, v.currency, v.rate, v.date, v.notes);
    },
    remove: deletePurchasePayment,
    texts: {
      created: 'پرداخت با موفقیت ثبت شد',
      updated: 'پرداخت با موفقیت بروزرسانی شد',
      createFailed: 'خطا در ثبت پرداخت',
      updateFailed: 'خطا در بروزرسانی پرداخت',
      deleted: 'پرداخت با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف پرداخت',
      saveLog: 'Error saving payment:',
      deleteLog: 'Error deleting payment:',
    },
    busy: setBusy,
    reload: load,
  });


  const figure = (label: string, value: number, colour: string) => (
    <p className="text-xs text-gray-600 dark:text-gray-300">
      {label} <span className={`whitespace-nowrap font-bold ${colour}`}>{formatNumber(value)}</span> افغانی
    </p>
  );

  const columns: DataTableColumn<PurchasePayment>[] = [
    {
      key: 'purchase_id',
      label: 'خریداری',
      wraps: true,
      render: (p) => {
        const purchase = purchases.find((x) => x.id === p.purchase_id);
        const paid = paidOf(paymentsBy[p.purchase_id]);
        const left = purchase ? purchase.total_amount - paid : 0;
        return (
          <div className="space-y-0.5">
            <p className="font-medium">{purchaseLabel(purchases, suppliers, p.purchase_id)}</p>
            {figure('مبلغ کل:', purchase?.total_amount ?? 0, 'text-purple-600')}
            {figure('پرداخت شده:', paid, 'text-green-600')}
            {figure('باقیمانده:', left, left > 0 ? 'text-red-600' : 'text-green-600')}
          </div>
        );
      },
    },
    {
      key: 'amount',
      label: 'مقدار',
      sortable: true,
      render: (p) => (
        <Amount
          value={p.amount}
          unit={p.currency}
          format={(n) => n.toLocaleString()}
          unitClassName="text-xs font-normal opacity-70"
          className="font-bold text-red-600 dark:text-red-400"
        />
      ),
    },
    { key: 'rate', label: 'نرخ', sortable: true, render: (p) => String(p.rate) },
    { key: 'total', label: 'مجموع', sortable: true, render: (p) => <span className="font-bold">{p.total.toLocaleString()}</span> },
    { key: 'date', label: 'تاریخ', sortable: true, render: (p) => formatPersianDate(p.date) },
    { key: 'notes', label: 'یادداشت', wraps: true, render: (p) => p.notes || '-' },
  ];

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="بیلانس تمویل کننده ها"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[{ label: 'ثبت پرداخت جدید', onClick: () => openForm(null), variant: 'primary', icon: <Plus size={20} /> }]}
        />
        <SearchBox value={query.search} placeholder="جستجو بر اساس ارز یا تاریخ..." onChange={setSearch} />
        <DataTable
          data={payments}
          columns={columns}
          loading={busy}
          total={total}
          {...listProps}
          actions={(p) => <EditDeleteButtons onEdit={() => openForm(p)} onDelete={() => askDelete(p.id)} />}
        />
      </div>
      <Footer />
      {formOpen && (
        <PurchasePaymentFormDialog
          editing={editing !== null}
          form={form}
          purchases={purchases}
          suppliers={suppliers}
          currencies={currencies}
          accounts={accounts}
          busy={busy}
          onForm={setForm}
          onSave={() => void save()}
          onClose={closeForm}
        />
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این پرداخت اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
    </div>
  );
}
