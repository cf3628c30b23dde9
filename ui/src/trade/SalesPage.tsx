import { useCallback, useEffect, useState } from 'react';
import toast from 'react-hot-toast';
import { Edit, Eye, Plus, Tags, Trash2 } from 'lucide-react';
import { getSales } from '../commands/lists';
import { getCustomers, getProducts, getServices, getUnits } from '../commands/catalogue';
import { getAccounts, getCurrencies, type Currency } from '../commands/money';
import { initSaleDiscountCodesTable, initSalesTable } from '../commands/tables';
import {
  deleteSale,
  getSale,
  getSaleAdditionalCosts,
  getProductBatches,
  getSalePayments,
  type DiscountCode,
  type ProductBatch,
  type Sale,
  type SalePayment,
} from '../commands/sales';
import type { InvoiceData } from '../kit/pageTypes';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import NameText from '../kit/components/NameText';
import Footer from '../kit/components/Footer';
import { pageBackground } from '../kit/formParts';
import { runAction } from '../kit/runAction';
import { formatNumber } from '../kit/format';
import { formatPersianDate } from '../kit/dates';
import { faDate } from '../kit/faDate';
import { DeleteConfirm, SearchBox } from '../kit/pageParts';
import { usePagedQuery } from '../kit/usePagedQuery';
import { prepareTable } from '../kit/tableSetup';
import SaleFormDialog, { type SaleLists } from './SaleFormDialog';
import SaleDetailsDialog, { type ShownSale } from './SaleDetailsDialog';
import DiscountCodeManager, { emptyCodeForm, loadDiscountCodes, type CodeForm } from './DiscountCodeManager';
import type { EditedSale } from './saleForm';
import { Amount } from '../kit/components/Ltr';

interface SalesPageProps {
  onBack: () => void;
  onOpenInvoice: (data: InvoiceData) => void;
}

const emptyLists: SaleLists = { customers: [], products: [], services: [], units: [], currencies: [], accounts: [], baseCurrency: null };

/** The batches of each distinct product, asked side by side; a product whose call fails has none (logged). */
async function batchesOf(productIds: number[]): Promise<Record<number, ProductBatch[]>> {
  const ids = [...new Set(productIds.filter(Boolean))];
  const lists = await Promise.all(
    ids.map((id) =>
      getProductBatches(id).catch((err: unknown) => {
        console.error('Error loading batches:', err);
        return null;
      }),
    ),
  );
  return Object.fromEntries(ids.flatMap((id, k) => (lists[k] ? [[id, lists[k]]] : [])));
}

// Opening a sale for its detail or for editing fails alike.
const detailFailure = { failure: 'خطا در دریافت جزئیات فروش', logAs: 'Error loading sale:' };

async function prepareSaleTables() {
  await prepareTable(async () => {
    await initSalesTable();
    await initSaleDiscountCodesTable();
  });
}

/** The sales, a page at a time, with a sale's details and payments, the sale form and the discount codes. */
export default function SalesPage({ onBack, onOpenInvoice }: SalesPageProps) {
  const [sales, setSales] = useState<Sale[]>([]);
  const [total, setTotal] = useState(0);
  const [busy, setBusy] = useState(false);
  const [lists, setLists] = useState<SaleLists>(emptyLists);
  const [form, setForm] = useState<{ editing: EditedSale | null; key: number } | null>(null);
  const [code, setCode] = useState('');
  const [shown, setShown] = useState<ShownSale | null>(null);
  const [payments, setPayments] = useState<SalePayment[]>([]);
  const [pendingDelete, setPendingDelete] = useState<number | null>(null);
  const [codesOpen, setCodesOpen] = useState(false);
  const [codes, setCodes] = useState<DiscountCode[]>([]);
  const [codeForm, setCodeForm] = useState<CodeForm>(emptyCodeForm);
  const { query, setSearch, listProps } = usePagedQuery('date');

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await prepareSaleTables();
          const [page, customers, products, units, currencies, accounts, services] = await Promise.all([
            getSales(query.page, query.perPage, query.search, query.sortBy, query.sortOrder),
            getCustomers(1, 1000),
            getProducts(1, 1000),
            getUnits(),
            getCurrencies(),
            getAccounts(),
            getServices(1, 1000),
          ]);
          setSales(page.items as unknown as Sale[]);
          setTotal(page.total);
          setLists((old) => ({
            customers: customers.items,
            products: products.items,
            services: services.items,
            units: units ?? [],
            currencies: currencies ?? [],
            accounts: accounts ?? [],
            baseCurrency: (currencies ?? []).find((c: Currency) => c.base) ?? old.baseCurrency,
          }));
        },
        failure: 'خطا در دریافت لیست فروشات',
        logAs: 'Error loading sales:',
      }),
    [query],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const openNew = useCallback(() => setForm((f) => ({ editing: null, key: (f?.key ?? 0) + 1 })), []);
  useEffect(() => {
    window.__openSalesModal = openNew;
    return () => {
      delete window.__openSalesModal;
    };
  }, [openNew]);

  const openEdit = (sale: Sale) =>
    runAction({
      work: async () => {
        const detail = await getSale(sale.id);
        const costs = await getSaleAdditionalCosts(sale.id);
        // The batches come first, so that the dialog opens with its batch choices and stock.
        const batches = await batchesOf(detail.items.map((i) => i.product_id));
        setForm((f) => ({ editing: { detail, costs, batches }, key: (f?.key ?? 0) + 1 }));
      },
      ...detailFailure,
    });

  const loadPayments = async (saleId: number) => {
    try {
      setPayments(await getSalePayments(saleId));
    } catch (err) {
      console.error('Error loading payments:', err);
      toast.error('خطا در دریافت لیست پرداختها');
      setPayments([]);
    }
  };

  const loadDetail = async (saleId: number): Promise<ShownSale> => {
    const detail = await getSale(saleId);
    const additional_costs = await getSaleAdditionalCosts(saleId);
    return { ...detail, additional_costs };
  };

  const openDetail = (sale: Sale) =>
    runAction({
      work: () => loadDetail(sale.id),
      after: async (detail) => {
        await loadPayments(sale.id);
        setShown(detail);
      },
      ...detailFailure,
    });

  const refreshDetail = async () => {
    if (!shown) return;
    const id = shown.sale.id;
    await loadPayments(id);
    await load();
    try {
      setShown(await loadDetail(id));
    } catch (err) {
      console.error('Error loading sale:', err);
    }
  };

  const printInvoice = async () => {
    if (!shown) return;
    const paid = await getSalePayments(shown.sale.id).catch((err) => {
      console.error('Error loading payments:', err);
      return [] as SalePayment[];
    });
    const customer = lists.customers.find((c) => c.id === shown.sale.customer_id);
    if (!customer) return;
    const currency = lists.currencies.find((c) => c.id === shown.sale.currency_id);
    onOpenInvoice({
      saleData: shown,
      customer,
      products: lists.products,
      units: lists.units,
      payments: paid,
      ...(currency ? { currencyName: currency.name } : {}),
    });
  };

  const confirmDelete = async () => {
    if (pendingDelete === null) return;
    await runAction({
      busy: setBusy,
      work: () => deleteSale(pendingDelete),
      success: 'فروش با موفقیت حذف شد',
      failure: 'خطا در حذف فروش',
      logAs: 'Error deleting sale:',
      after: () => {
        setPendingDelete(null);
        return load();
      },
    });
  };

  const openCodes = async () => {
    const list = await loadDiscountCodes();
    if (!list) return;
    setCodes(list);
    setCodeForm(emptyCodeForm());
    setCodesOpen(true);
  };

  const customerName = (id: number) => lists.customers.find((c) => c.id === id)?.full_name ?? `ID: ${id}`;
  const currencyName = (sale: Sale) => lists.currencies.find((c) => c.id === sale.currency_id)?.name ?? '';

  const columns: DataTableColumn<Sale>[] = [
    { key: 'id', label: 'شماره', render: (s) => <span className="font-mono">#{s.id}</span> },
    {
      key: 'customer_id',
      label: 'مشتری',
      render: (s) => {
        const name = customerName(s.customer_id);
        return (
          <span className="flex items-center gap-2">
            <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-gradient-to-br from-purple-500 to-blue-500 text-sm font-bold text-white">{name.charAt(0)}</span>
            <NameText text={name} />
          </span>
        );
      },
    },
    { key: 'date', label: 'تاریخ', sortable: true, render: (s) => formatPersianDate(s.date) },
    {
      key: 'total_amount',
      label: 'مبلغ کل',
      sortable: true,
      render: (s) => (
        <div data-total>
          <Amount value={s.total_amount} unit={currencyName(s)} className="font-bold" />
          {s.base_amount !== s.total_amount && <div className="text-xs text-gray-500">({formatNumber(s.base_amount)} پایه)</div>}
        </div>
      ),
    },
    {
      key: 'paid_amount',
      label: 'پرداخت شده',
      sortable: true,
      render: (s) => (
        <span data-paid>
          <Amount value={s.paid_amount} unit={currencyName(s)} />
        </span>
      ),
    },
    {
      key: 'remaining',
      label: 'باقی مانده',
      render: (s) => {
        const left = s.total_amount - s.paid_amount;
        return (
          <span data-remaining className={left > 0 ? 'font-bold text-red-600 dark:text-red-400' : 'text-gray-500'}>
            <Amount value={left} unit="افغانی" />
          </span>
        );
      },
    },
    { key: 'created_at', label: 'تاریخ ایجاد', sortable: true, minor: true, render: (s) => faDate(s.created_at) },
  ];

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="مدیریت فروشات"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[
            { label: 'کدهای تخفیف', onClick: () => void openCodes(), variant: 'secondary', icon: <Tags size={20} /> },
            { label: 'ثبت فروش جدید', onClick: openNew, variant: 'primary', icon: <Plus size={20} /> },
          ]}
        />
        <SearchBox value={query.search} placeholder="جستجو بر اساس تاریخ، مشتری، شماره تماس یا یادداشت..." onChange={setSearch} />
        <DataTable
          data={sales}
          columns={columns}
          loading={busy}
          total={total}
          {...listProps}
          actions={(s) => (
            <div className="flex items-center justify-center gap-2">
              <button type="button" title="مشاهده" onClick={() => void openDetail(s)} className="rounded-lg bg-green-500 p-2 text-white shadow hover:bg-green-600">
                <Eye size={16} />
              </button>
              <button type="button" title="ویرایش" onClick={() => void openEdit(s)} className="rounded-lg bg-blue-500 p-2 text-white shadow hover:bg-blue-600">
                <Edit size={16} />
              </button>
              <button type="button" title="حذف" onClick={() => setPendingDelete(s.id)} className="rounded-lg bg-red-500 p-2 text-white shadow hover:bg-red-600">
                <Trash2 size={16} />
              </button>
            </div>
          )}
        />
      </div>
      <Footer />
      {form && (
        <SaleFormDialog
          key={form.key}
          lists={lists}
          editing={form.editing}
          code={code}
          onCodeChange={setCode}
          onClose={() => setForm(null)}
          onSaved={() => {
            setForm(null);
            void load();
          }}
        />
      )}
      {shown && (
        <SaleDetailsDialog
          shown={shown}
          payments={payments}
          lists={lists}
          busy={busy}
          setBusy={setBusy}
          customerName={customerName}
          onChanged={refreshDetail}
          onPrint={() => void printInvoice()}
          onClose={() => setShown(null)}
        />
      )}
      {codesOpen && (
        <DiscountCodeManager codes={codes} setCodes={setCodes} form={codeForm} setForm={setCodeForm} busy={busy} setBusy={setBusy} onClose={() => setCodesOpen(false)} />
      )}
      {pendingDelete !== null && (
        <DeleteConfirm message="آیا از حذف این فروش اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={() => setPendingDelete(null)} />
      )}
    </div>
  );
}
