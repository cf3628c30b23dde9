import { useEffect, useMemo, useState } from 'react';
import { FileSpreadsheet } from 'lucide-react';
import { getStockByBatches, type StockByBatch } from '../commands/sales';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import Footer from '../kit/components/Footer';
import { pageBackground } from '../kit/formParts';
import { runAction } from '../kit/runAction';
import { formatPersianDate } from '../kit/dates';
import { exportStockToExcel, stockColumns, type StockTotals } from './stockExport';
import NameText from '../kit/components/NameText';

type StockRow = StockByBatch & { id: number };

const digits = (max: number) => new Intl.NumberFormat('en-US', { minimumFractionDigits: 0, maximumFractionDigits: max });
const six = digits(6);
const two = digits(2);
const one = digits(1);

/** Less than a tenth of the batch left. */
export const isLowStock = (row: StockByBatch) => row.amount > 0 && row.remaining_quantity < row.amount * 0.1;

export function stockTotals(rows: StockByBatch[]): StockTotals {
  return {
    totalStockValue: rows.reduce((sum, r) => sum + r.stock_value, 0),
    totalPotentialRevenue: rows.reduce((sum, r) => sum + r.potential_revenue_retail, 0),
    totalPotentialProfit: rows.reduce((sum, r) => sum + r.potential_profit, 0),
  };
}

const ltr = (text: string, className = '') => (
  <span dir="ltr" className={className}>
    {text}
  </span>
);

const cells: Partial<Record<keyof StockByBatch, (r: StockByBatch) => React.ReactNode>> = {
  product_name: (r) => <NameText text={r.product_name} className="font-bold" />,
  batch_number: (r) => ltr(r.batch_number || '—', 'font-mono'),
  purchase_date: (r) => formatPersianDate(r.purchase_date),
  expiry_date: (r) => (r.expiry_date ? formatPersianDate(r.expiry_date) : '—'),
  unit_name: (r) => r.unit_name,
  amount: (r) => ltr(six.format(r.amount)),
  remaining_quantity: (r) =>
    isLowStock(r) ? (
      <span dir="ltr" title="موجودی کم" data-low-stock className="font-bold text-amber-600 dark:text-amber-400">
        {six.format(r.remaining_quantity)} •
      </span>
    ) : (
      ltr(six.format(r.remaining_quantity), 'font-bold text-green-600 dark:text-green-400')
    ),
  per_price: (r) => ltr(two.format(r.per_price)),
  total_purchase_cost: (r) => ltr(two.format(r.total_purchase_cost), 'font-bold'),
  cost_price: (r) => ltr(two.format(r.cost_price)),
  retail_price: (r) => ltr(two.format(r.retail_price ?? r.per_price)),
  stock_value: (r) => ltr(two.format(r.stock_value), 'font-bold'),
  potential_revenue_retail: (r) => ltr(two.format(r.potential_revenue_retail)),
  potential_profit: (r) => ltr(two.format(r.potential_profit), 'font-bold text-emerald-600 dark:text-emerald-400'),
  margin_percent: (r) => ltr(`${one.format(r.margin_percent)}٪`),
};

// What a window narrower than 1536 px leaves out first: the figures the others are worked out from;
// narrower than 1280 px, the batch's purchase cost and retail price as well, so that the rest fits.
const minor: Partial<Record<keyof StockByBatch, DataTableColumn<StockRow>['minor']>> = {
  amount: true,
  per_price: true,
  cost_price: true,
  potential_revenue_retail: true,
  total_purchase_cost: 'xl',
  retail_price: 'xl',
};

const columns: DataTableColumn<StockRow>[] = stockColumns.map(({ key, label }) => ({ key, label, render: cells[key], minor: minor[key] }));

function TotalCard({ label, value, tone }: { label: string; value: number; tone: string }) {
  return (
    <div className="rounded-2xl bg-white p-6 shadow-lg dark:bg-gray-800">
      <p className="mb-2 text-sm text-gray-500 dark:text-gray-400">{label}</p>
      <p dir="ltr" className={`text-right text-2xl font-bold ${tone}`}>
        {two.format(value)}
      </p>
    </div>
  );
}

/** Every batch with stock left, its worth at cost and at the retail price, and the totals over all of them. */
export default function StockPage({ onBack }: { onBack: () => void }) {
  const [rows, setRows] = useState<StockRow[]>([]);
  const [loading, setLoading] = useState(true);
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useState(25);

  useEffect(() => {
    void (async () => {
      try {
        const list = await getStockByBatches();
        setRows(list.map((r) => ({ ...r, id: r.purchase_item_id })));
      } catch (err) {
        console.error('Failed to load stock:', err);
        setRows([]);
      } finally {
        setLoading(false);
      }
    })();
  }, []);

  const totals = useMemo(() => stockTotals(rows), [rows]);
  const shown = rows.slice((page - 1) * perPage, page * perPage);

  const exportFile = () =>
    runAction({
      work: () => exportStockToExcel(rows, totals),
      success: 'خروجی با موفقیت ذخیره شد',
      failure: 'خطا در خروجی گرفتن',
      logAs: 'Export failed:',
    });

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-[96rem] flex-1">
        <PageHeader
          title="گزارش موجودی (بر اساس دسته)"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={rows.length > 0 ? [{ label: 'خروجی Excel', onClick: () => void exportFile(), variant: 'secondary', icon: <FileSpreadsheet size={20} /> }] : []}
        />
        {!loading && rows.length > 0 && (
          <div className="mb-6 grid grid-cols-1 gap-4 md:grid-cols-3">
            <TotalCard label="مجموع ارزش موجودی" value={totals.totalStockValue} tone="text-gray-900 dark:text-white" />
            <TotalCard label="مجموع درآمد بالقوه" value={totals.totalPotentialRevenue} tone="text-gray-900 dark:text-white" />
            <TotalCard label="مجموع سود بالقوه" value={totals.totalPotentialProfit} tone="text-emerald-600 dark:text-emerald-400" />
          </div>
        )}
        <DataTable
          data={shown}
          columns={columns}
          loading={loading}
          total={rows.length}
          page={page}
          perPage={perPage}
          onPageChange={setPage}
          onPerPageChange={(size) => {
            setPerPage(size);
            setPage(1);
          }}
        />
        {!loading && rows.length === 0 && <p className="mt-4 text-center text-gray-500 dark:text-gray-400">هیچ موجودی دستهای ثبت نشده است.</p>}
      </div>
      <Footer />
    </div>
  );
}
