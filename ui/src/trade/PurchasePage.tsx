// The purchases page: the list with what each purchase has been paid, the form that records or
// rewrites a purchase, its detail with payments, the payment dialog and the printable invoice.
import { useCallback, useEffect, useState, type ReactNode } from 'react';
import toast from 'react-hot-toast';
import { CreditCard, Edit, Eye, Plus, Trash2 } from 'lucide-react';
import { getCompanySettings } from '../commands/company';
import { getProducts, getSuppliers, getUnits } from '../commands/catalogue';
import { getPurchases } from '../commands/lists';
import { getAccounts, getCurrencies, type Account, type Currency } from '../commands/money';
import {
  createPurchase,
  createPurchasePayment,
  deletePurchase,
  deletePurchasePayment,
  getPurchase,
  getPurchaseAdditionalCosts,
  getPurchasePaymentsByPurchase,
  updatePurchase,
} from '../commands/purchases';
import { initCompanySettingsTable, initPurchasePaymentsTable, initPurchasesTable } from '../commands/tables';
import type { CompanySettings, Party, Product, Purchase, PurchasePayment, Unit } from '../commands/types';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import NameText from '../kit/components/NameText';
import Footer from '../kit/components/Footer';
import PageHeader from '../kit/components/PageHeader';
import { formatPersianDate } from '../kit/dates';
import { Amount, Ltr } from '../kit/components/Ltr';
import { faDate } from '../kit/faDate';
import { pageBackground } from '../kit/formParts';
import { runAction } from '../kit/runAction';
import { decimalOf, wholeOf } from '../kit/numberText';
import { DeleteConfirm } from '../kit/pageParts';
import { usePagedQuery } from '../kit/usePagedQuery';
import { prepareTable } from '../kit/tableSetup';
import PurchaseDetailDialog, { type SelectedPurchase } from './PurchaseDetailDialog';
import PurchaseFormDialog from './PurchaseFormDialog';
import PurchaseInvoice from './PurchaseInvoice';
import PurchasePaymentDialog from './PurchasePaymentDialog';
import { nameById, paidOf, paymentsOfEach, remainingOf, type PaymentsByPurchase } from './purchaseFigures';
import {
  checkPurchaseForm,
  emptyPaymentForm,
  emptyPurchaseForm,
  firstPaymentOf,
  purchaseFormOf,
  purchaseRequestOf,
  type PaymentForm,
  type PurchaseForm,
} from './purchaseForm';

interface PurchasePageProps {
  onBack: () => void;
}

const errorText = (err: unknown, fallback: string) => (typeof err === 'string' && err ? err : fallback);

// Opening a purchase for its detail or for editing fails alike.
const detailFailure = { failure: 'خطا در دریافت جزئیات خریداری', logAs: 'Error loading purchase:' };

async function readSelected(id: number): Promise<SelectedPurchase> {
  const [detail, costs] = await Promise.all([getPurchase(id), getPurchaseAdditionalCosts(id)]);
  return { ...detail, additional_costs: costs };
}

export default function PurchasePage({ onBack }: PurchasePageProps) {
  const { query, setSearch, listProps } = usePagedQuery('date');
  const [purchases, setPurchases] = useState<Purchase[]>([]);
  const [total, setTotal] = useState(0);
  const [suppliers, setSuppliers] = useState<Party[]>([]);
  const [products, setProducts] = useState<Product[]>([]);
  const [units, setUnits] = useState<Unit[]>([]);
  const [currencies, setCurrencies] = useState<Currency[]>([]);
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [paymentsBy, setPaymentsBy] = useState<PaymentsByPurchase>({});
  const [company, setCompany] = useState<CompanySettings | null>(null);
  const [busy, setBusy] = useState(false);
  const [formOpen, setFormOpen] = useState(false);
  const [editing, setEditing] = useState<Purchase | null>(null);
  const [form, setForm] = useState<PurchaseForm>(() => emptyPurchaseForm());
  const [firstPayment, setFirstPayment] = useState<PaymentForm>(() => emptyPaymentForm());
  const [selected, setSelected] = useState<SelectedPurchase | null>(null);
  const [detailOpen, setDetailOpen] = useState(false);
  const [paymentOpen, setPaymentOpen] = useState(false);
  const [paymentForm, setPaymentForm] = useState<PaymentForm>(() => emptyPaymentForm());
  const [deleteId, setDeleteId] = useState<number | null>(null);
  const [invoiceOpen, setInvoiceOpen] = useState(false);

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await prepareTable(initPurchasesTable);
          await prepareTable(initPurchasePaymentsTable);
          const [list, parties, goods, unitList, money, held] = await Promise.all([
            getPurchases(query.page, query.perPage, query.search, query.sortBy, query.sortOrder),
            getSuppliers(1, 1000, '', 'created_at', 'desc'),
            getProducts(1, 1000, '', 'created_at', 'desc'),
            getUnits(),
            getCurrencies(),
            getAccounts().catch(() => [] as Account[]),
          ]);
          setPurchases(list.items);
          setTotal(list.total);
          setSuppliers(parties.items);
          setProducts(goods.items);
          setUnits(unitList);
          setCurrencies(money);
          setAccounts(held);
          if (money.length > 0) setForm((f) => (f.currency_id === 0 ? { ...f, currency_id: money[0].id } : f));
          setPaymentsBy(await paymentsOfEach(list.items, getPurchasePaymentsByPurchase));
        },
        failure: 'خطا در دریافت خریداریها',
        logAs: 'Error loading purchases:',
      }),
    [query],
  );

  useEffect(() => {
    void load();
  }, [load]);

  useEffect(() => {
    prepareTable(initCompanySettingsTable)
      .then(() => getCompanySettings())
      .then(setCompany)
      .catch((err) => console.error('Error loading company settings:', err));
  }, []);

  const supplierName = (id: number) => nameById(suppliers, id, (s) => s.full_name);
  const first = currencies[0];

  const refreshPayments = async (purchaseId: number) => {
    try {
      const list = await getPurchasePaymentsByPurchase(purchaseId);
      setPaymentsBy((m) => ({ ...m, [purchaseId]: list }));
    } catch (err) {
      console.error('Error loading payments:', err);
    }
  };

  const openNew = () => {
    setEditing(null);
    setForm(emptyPurchaseForm(first?.id ?? 0));
    setFirstPayment(emptyPaymentForm(first));
    setFormOpen(true);
  };
  const openEdit = (purchase: Purchase) =>
    runAction({
      work: async () => {
        const detail = await readSelected(purchase.id);
        setEditing(purchase);
        setForm(purchaseFormOf(detail, detail.additional_costs));
        setFormOpen(true);
      },
      ...detailFailure,
    });
  const closeForm = () => {
    setFormOpen(false);
    setEditing(null);
    setForm(emptyPurchaseForm(first?.id ?? 0));
    setFirstPayment(emptyPaymentForm(first));
  };

  const recordFirstPayment = async (purchaseId: number) => {
    const payment = firstPaymentOf(firstPayment);
    if (payment.kind === 'none') return;
    if (payment.kind === 'badAccount') {
      toast.error('خریداری ایجاد شد؛ حساب انتخاب شده نامعتبر است');
      return;
    }
    try {
      await createPurchasePayment(purchaseId, payment.accountId, payment.amount, payment.currency, payment.rate, payment.date, payment.notes);
      toast.success('پرداخت اولیه با موفقیت ثبت شد');
    } catch (err) {
      toast.error(`خریداری ایجاد شد؛ ${errorText(err, 'خطا در ثبت پرداخت اولیه')}`, { duration: 5000 });
      console.error('Error recording the first payment:', err);
    }
  };

  const save = () =>
    runAction({
      problem: checkPurchaseForm(form),
      busy: setBusy,
      work: () => (editing ? updatePurchase(editing.id, purchaseRequestOf(form)) : createPurchase(purchaseRequestOf(form))),
      success: editing ? 'خریداری با موفقیت بروزرسانی شد' : 'خریداری با موفقیت ایجاد شد',
      failure: editing ? 'خطا در بروزرسانی خریداری' : 'خطا در ایجاد خریداری',
      logAs: editing ? 'Error updating purchase:' : 'Error creating purchase:',
      after: async (saved) => {
        // Only a new purchase takes the first payment, once its own success has been shown.
        if (!editing) await recordFirstPayment(saved.id);
        closeForm();
        await load();
      },
    });

  const confirmDelete = async () => {
    if (deleteId === null) return;
    await runAction({
      busy: setBusy,
      work: () => deletePurchase(deleteId),
      success: 'خریداری با موفقیت حذف شد',
      failure: 'خطا در حذف خریداری',
      logAs: 'Error deleting purchase:',
      after: () => {
        setDeleteId(null);
        return load();
      },
    });
  };

  const openDetail = async (purchase: Purchase) => {
    const opened = await runAction({
      work: async () => {
        setSelected(await readSelected(purchase.id));
        setDetailOpen(true);
      },
      ...detailFailure,
    });
    if (opened) await refreshPayments(purchase.id);
  };

  /** From the row, the dialog works on the row's purchase; from the detail, on the one shown. */
  const openPayment = (purchase: Purchase) => {
    if (!detailOpen || selected?.purchase.id !== purchase.id) setSelected({ purchase, items: [], additional_costs: [] });
    setPaymentForm(emptyPaymentForm(first, '1'));
    setPaymentOpen(true);
  };

  const savePayment = async () => {
    if (!selected) return;
    const amount = decimalOf(paymentForm.amount);
    await runAction({
      problem: !paymentForm.amount || !(amount > 0) ? 'مبلغ پرداخت باید بیشتر از صفر باشد' : !paymentForm.currency ? 'انتخاب ارز الزامی است' : null,
      busy: setBusy,
      work: () => {
        const accountId = paymentForm.account_id ? wholeOf(paymentForm.account_id) : null;
        const rate = decimalOf(paymentForm.rate, 1);
        return createPurchasePayment(selected.purchase.id, accountId, amount, paymentForm.currency, rate, paymentForm.date, paymentForm.notes);
      },
      success: 'پرداخت با موفقیت ثبت شد',
      failure: 'خطا در ثبت پرداخت',
      logAs: 'Error saving payment:',
      after: async () => {
        setPaymentOpen(false);
        await load();
        await refreshPayments(selected.purchase.id);
      },
    });
  };

  const removePayment = (payment: PurchasePayment) =>
    runAction({
      work: () => deletePurchasePayment(payment.id),
      success: 'پرداخت با موفقیت حذف شد',
      failure: 'خطا در حذف پرداخت',
      logAs: 'Error deleting payment:',
      after: async () => {
        await load();
        await refreshPayments(payment.purchase_id);
      },
    });

  if (invoiceOpen && selected) {
    const found = suppliers.find((s) => s.id === selected.purchase.supplier_id);
    const currencyName = currencies.find((c) => c.id === selected.purchase.currency_id)?.name;
    return (
      <PurchaseInvoice
        detail={selected}
        supplier={found ?? { full_name: supplierName(selected.purchase.supplier_id) }}
        products={products}
        units={units}
        companySettings={company}
        currencyName={currencyName}
        onClose={() => setInvoiceOpen(false)}
      />
    );
  }

  const pageValue = purchases.reduce((sum, p) => sum + p.total_amount, 0);
  const columns: DataTableColumn<Purchase>[] = [
    {
      key: 'supplier_id',
      label: 'تمویل کننده',
      render: (p) => {
        const name = supplierName(p.supplier_id);
        return (
          <span className="flex items-center gap-2">
            <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-gradient-to-br from-purple-500 to-blue-500 font-bold text-white">
              {name.charAt(0)}
            </span>
            <NameText text={name} className="font-medium" />
          </span>
        );
      },
    },
    { key: 'batch_number', label: 'شماره بچ', render: (p) => <Ltr className="font-mono">{p.batch_number || '-'}</Ltr> },
    { key: 'date', label: 'تاریخ', sortable: true, render: (p) => formatPersianDate(p.date) },
    { key: 'total_amount', label: 'مبلغ کل', sortable: true, render: (p) => <Amount value={p.total_amount} unit="افغانی" /> },
    { key: 'paid', label: 'پرداخت شده', render: (p) => <Amount value={paidOf(paymentsBy[p.id])} unit="افغانی" className="text-green-600 dark:text-green-400" /> },
    {
      key: 'remaining',
      label: 'باقیمانده',
      render: (p) => {
        const left = remainingOf(p, paymentsBy[p.id]);
        return <Amount value={left} unit="افغانی" className={left > 0 ? 'text-red-600 dark:text-red-400' : 'text-green-600 dark:text-green-400'} />;
      },
    },
    {
      key: 'notes',
      label: 'یادداشت',
      minor: true,
      render: (p) => (
        <span title={p.notes ?? ''} className="block max-w-[12rem] truncate">
          {p.notes || '-'}
        </span>
      ),
    },
    { key: 'created_at', label: 'تاریخ ایجاد', sortable: true, minor: true, render: (p) => faDate(p.created_at) },
  ];

  const rowButton = (title: string, colour: string, icon: ReactNode, onClick: () => void) => (
    <button type="button" title={title} onClick={onClick} className={`rounded-lg p-2 text-white shadow ${colour}`}>
      {icon}
    </button>
  );

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="خریداری"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[{ label: 'افزودن خریداری جدید', onClick: openNew, variant: 'primary', icon: <Plus size={20} /> }]}
        />
        <div className="mb-6 grid grid-cols-1 gap-4 md:grid-cols-3">
          <div className="rounded-3xl bg-white p-5 shadow dark:bg-gray-800">
            <p className="text-sm text-gray-500 dark:text-gray-400">تعداد خریداریها</p>
            <p data-figure="count" className="text-2xl font-bold text-gray-900 dark:text-white">
              {new Intl.NumberFormat('fa-IR').format(total)}
            </p>
          </div>
          <div className="rounded-3xl bg-white p-5 shadow dark:bg-gray-800">
            <p className="text-sm text-gray-500 dark:text-gray-400">ارزش کل</p>
            <p data-figure="value" className="text-2xl font-bold text-gray-900 dark:text-white">
              <Amount value={pageValue} unit="افغانی" />
            </p>
          </div>
          <div className="rounded-3xl bg-white p-5 shadow dark:bg-gray-800">
            <p className="mb-2 text-sm text-gray-500 dark:text-gray-400">جستجو</p>
            <input
              value={query.search}
              placeholder="تاریخ، یادداشت یا تمویل کننده..."
              onChange={(e) => setSearch(e.target.value)}
              className="w-full rounded-xl border border-gray-200 bg-white px-4 py-2 text-gray-900 focus:border-purple-500 focus:outline-none dark:border-gray-700 dark:bg-gray-900 dark:text-white"
            />
          </div>
        </div>
        <DataTable
          data={purchases}
          columns={columns}
          loading={busy}
          total={total}
          {...listProps}
          actions={(p) => (
            <div className="flex items-center justify-center gap-2">
              {rowButton('مشاهده', 'bg-purple-500 hover:bg-purple-600', <Eye size={16} />, () => void openDetail(p))}
              {rowButton('افزودن پرداخت', 'bg-green-500 hover:bg-green-600', <CreditCard size={16} />, () => openPayment(p))}
              {rowButton('ویرایش', 'bg-blue-500 hover:bg-blue-600', <Edit size={16} />, () => void openEdit(p))}
              {rowButton('حذف', 'bg-red-500 hover:bg-red-600', <Trash2 size={16} />, () => setDeleteId(p.id))}
            </div>
          )}
        />
      </div>
      <Footer />
      {formOpen && (
        <PurchaseFormDialog
          editing={editing !== null}
          form={form}
          payment={firstPayment}
          suppliers={suppliers}
          products={products}
          units={units}
          currencies={currencies}
          accounts={accounts}
          busy={busy}
          onForm={setForm}
          onPayment={setFirstPayment}
          onSave={() => void save()}
          onClose={closeForm}
        />
      )}
      {detailOpen && selected && (
        <PurchaseDetailDialog
          selected={selected}
          supplierName={supplierName(selected.purchase.supplier_id)}
          products={products}
          units={units}
          payments={paymentsBy[selected.purchase.id] ?? []}
          onInvoice={() => setInvoiceOpen(true)}
          onAddPayment={() => openPayment(selected.purchase)}
          onDeletePayment={(p) => void removePayment(p)}
          onClose={() => setDetailOpen(false)}
        />
      )}
      {paymentOpen && selected && (
        <PurchasePaymentDialog
          purchase={selected.purchase}
          supplierName={supplierName(selected.purchase.supplier_id)}
          paid={paidOf(paymentsBy[selected.purchase.id])}
          form={paymentForm}
          currencies={currencies}
          accounts={accounts}
          busy={busy}
          onForm={setPaymentForm}
          onSave={() => void savePayment()}
          onClose={() => setPaymentOpen(false)}
        />
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این خریداری اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={() => setDeleteId(null)} />
      )}
    </div>
  );
}
