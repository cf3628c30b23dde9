import { useCallback, useEffect, useState } from 'react';
import { Plus, Trash2 } from 'lucide-react';
import { ensureDatabase } from '../kit/tableSetup';
import { getSales } from '../commands/lists';
import { getCustomers } from '../commands/catalogue';
import { getAccounts, type Account } from '../commands/money';
import type { Customer } from '../commands/types';
import { createSalePayment, deleteSalePayment, getSalePayments, type Sale, type SalePayment } from '../commands/sales';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import DatePicker from '../kit/components/DatePicker';
import Footer from '../kit/components/Footer';
import { Field, inputClass } from '../kit/formParts';
import { formatPersianDate, todayStoredDate } from '../kit/dates';
import { runAction } from '../kit/runAction';
import { DeleteConfirm, FormDialog, SearchBox } from '../kit/pageParts';
import { usePagedQuery } from '../kit/usePagedQuery';
import ActiveAccountSelect from '../kit/components/ActiveAccountSelect';
import { Amount } from '../kit/components/Ltr';

interface PaymentForm {
  saleId: string;
  accountId: string;
  amount: string;
  date: string;
}

const emptyForm = (): PaymentForm => ({ saleId: '', accountId: '', amount: '', date: todayStoredDate() });

/** What the loaded payments of a sale add up to, and what is left of its total. */
export function saleBalance(sale: Sale, payments: SalePayment[] | undefined) {
  const paid = (payments ?? []).reduce((sum, p) => sum + p.amount, 0);
  return { paid, remaining: sale.total_amount - paid };
}

/** Every payment received for sales, beside its sale's total, paid and remaining amounts. */
export default function SalesPaymentPage({ onBack }: { onBack: () => void }) {
  const [payments, setPayments] = useState<SalePayment[]>([]);
  const [sales, setSales] = useState<Sale[]>([]);
  const [customers, setCustomers] = useState<Customer[]>([]);
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [bySale, setBySale] = useState<Record<number, SalePayment[]>>({});
  const [loading, setLoading] = useState(false);
  const [formOpen, setFormOpen] = useState(false);
  const [form, setForm] = useState<PaymentForm>(emptyForm);
  const [pendingDelete, setPendingDelete] = useState<number | null>(null);
  const { query, setSearch, listProps } = usePagedQuery('date');

  const load = useCallback(
    () =>
      runAction({
        busy: setLoading,
        work: async () => {
          await ensureDatabase();
          const [saleList, customerList, accountList] = await Promise.all([
            getSales(1, 10000, query.search, query.sortBy, query.sortOrder),
            getCustomers(1, 10000),
            getAccounts(),
          ]);
          const loaded = saleList.items as unknown as Sale[];
          setSales(loaded);
          setCustomers(customerList.items);
          setAccounts(accountList);
          const flat: SalePayment[] = [];
          const map: Record<number, SalePayment[]> = {};
          await Promise.all(
            loaded.map(async (sale) => {
              const list = await getSalePayments(sale.id).catch(() => [] as SalePayment[]);
              map[sale.id] = list;
              flat.push(...list);
            }),
          );
          setBySale(map);
          setPayments(flat);
        },
        failure: 'خطا در دریافت لیست پرداختها',
        logAs: 'Error loading data:',
      }),
    // A change of page or page size loads afresh as well, so that the rows are never older than the page shown.
    [query.page, query.perPage, query.search, query.sortBy, query.sortOrder],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const customerName = (sale: Sale | undefined) => customers.find((c) => c.id === sale?.customer_id)?.full_name ?? 'نامشخص';
  const saleOf = (id: number) => sales.find((s) => s.id === id);

  const save = () => {
    const amount = parseFloat(form.amount);
    const saleId = parseInt(form.saleId, 10);
    return runAction({
      problem: !form.saleId ? 'انتخاب فروش الزامی است' : !form.amount || !(amount > 0) ? 'مقدار الزامی است' : !form.date ? 'تاریخ الزامی است' : null,
      busy: setLoading,
      work: () => {
        const sale = saleOf(saleId);
        return createSalePayment(saleId, form.accountId ? parseInt(form.accountId, 10) : null, sale?.currency_id ?? null, sale?.exchange_rate || 1, amount, form.date);
      },
      success: 'پرداخت با موفقیت ثبت شد',
      failure: 'خطا در ثبت پرداخت',
      logAs: 'Error saving payment:',
      after: () => {
        setFormOpen(false);
        setForm(emptyForm());
        return load();
      },
    });
  };

  const confirmDelete = async () => {
    if (pendingDelete === null) return;
    await runAction({
      busy: setLoading,
      work: () => deleteSalePayment(pendingDelete),
      success: 'پرداخت با موفقیت حذف شد',
      failure: 'خطا در حذف پرداخت',
      logAs: 'Error deleting payment:',
      after: () => {
        setPendingDelete(null);
        return load();
      },
    });
  };

  const columns: DataTableColumn<SalePayment>[] = [
    {
      key: 'sale_id',
      label: 'فروش',
      wraps: true,
      render: (p) => {
        const sale = saleOf(p.sale_id);
        const { paid, remaining } = sale ? saleBalance(sale, bySale[sale.id]) : { paid: 0, remaining: 0 };
        return (
          <div>
            <div className="font-medium">
              {`فروش #${p.sale_id} - ${customerName(sale)} - ${sale ? formatPersianDate(sale.date) : 'نامشخص'}`}
            </div>
            {sale && (
              <div className="mt-1 space-y-0.5 text-xs text-gray-600 dark:text-gray-400">
                <div>
                  مبلغ کل: <Amount value={sale.total_amount} unit="افغانی" />
                </div>
                <div>
                  پرداخت شده: <Amount value={paid} unit="افغانی" />
                </div>
                <div data-remaining className={remaining > 0 ? 'text-red-600 dark:text-red-400' : 'text-green-600 dark:text-green-400'}>
                  باقیمانده: <Amount value={remaining} unit="افغانی" />
                </div>
              </div>
            )}
          </div>
        );
      },
    },
    { key: 'amount', label: 'مقدار', sortable: true, render: (p) => <Amount value={p.amount} unit="افغانی" className="font-bold text-green-600 dark:text-green-400" /> },
    { key: 'date', label: 'تاریخ', sortable: true, render: (p) => formatPersianDate(p.date) },
  ];

  const shown = payments.slice((query.page - 1) * query.perPage, query.page * query.perPage);

  return (
    <div dir="rtl" className="flex min-h-screen flex-col bg-gradient-to-br from-purple-50 via-white to-indigo-50 p-6 dark:from-gray-900 dark:via-gray-900 dark:to-indigo-950">
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="بیلانس مشتری ها"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[
            {
              label: 'ثبت پرداخت جدید',
              variant: 'primary',
              icon: <Plus size={20} />,
              onClick: () => {
                setForm(emptyForm());
                setFormOpen(true);
              },
            },
          ]}
        />
        <SearchBox value={query.search} placeholder="جستجو بر اساس تاریخ..." onChange={setSearch} />
        <DataTable
          data={shown}
          columns={columns}
          loading={loading}
          total={payments.length}
          {...listProps}
          actions={(p) => (
            <button type="button" title="حذف" onClick={() => setPendingDelete(p.id)} className="rounded-lg bg-red-500 p-2 text-white shadow hover:bg-red-600">
              <Trash2 size={16} />
            </button>
          )}
        />
      </div>
      <Footer />
      {formOpen && (
        <FormDialog
          title="ثبت پرداخت جدید"
          busy={loading}
          onSubmit={() => void save()}
          onClose={() => {
            setFormOpen(false);
            setForm(emptyForm());
          }}
        >
          <Field label="فروش" required>
            <select required value={form.saleId} onChange={(e) => setForm({ ...form, saleId: e.target.value })} className={inputClass}>
              <option value="">فروش را انتخاب کنید</option>
              {sales.map((s) => (
                <option key={s.id} value={s.id}>
                  {`فروش #${s.id} - ${customerName(s)} - ${formatPersianDate(s.date)} - ${s.total_amount.toLocaleString()}`}
                </option>
              ))}
            </select>
          </Field>
          <Field label="حساب">
            <ActiveAccountSelect accounts={accounts} value={form.accountId} className={inputClass} onChange={(accountId) => setForm({ ...form, accountId })} />
          </Field>
          <Field label="مقدار" required>
            <input
              type="number"
              step="0.01"
              dir="ltr"
              required
              value={form.amount}
              placeholder="مقدار را وارد کنید"
              onChange={(e) => setForm({ ...form, amount: e.target.value })}
              className={inputClass}
            />
          </Field>
          <Field label="تاریخ" required>
            <DatePicker value={form.date} onChange={(date) => setForm({ ...form, date })} placeholder="تاریخ را انتخاب کنید" required />
          </Field>
        </FormDialog>
      )}
      {pendingDelete !== null && (
        <DeleteConfirm message="آیا از حذف این پرداخت اطمینان دارید؟" busy={loading} onConfirm={() => void confirmDelete()} onClose={() => setPendingDelete(null)} />
      )}
    </div>
  );
}
