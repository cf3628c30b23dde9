// One purchase in full: its supplier, lines, costs and payments, with the invoice a click away.
import type { ReactNode } from 'react';
import { Plus, Printer, Trash2 } from 'lucide-react';
import type { Product, PurchaseAdditionalCost, PurchaseItem, PurchasePayment, Unit } from '../commands/types';
import type { PurchaseDetail } from '../commands/purchases';
import { formatPersianDate } from '../kit/dates';
import { formatNumber } from '../kit/format';
import PurchaseDialogFrame from './PurchaseDialogFrame';
import { afghani, nameById, paidOf } from './purchaseFigures';
import { Amount, Ltr } from '../kit/components/Ltr';
import NameText from '../kit/components/NameText';

export interface SelectedPurchase extends PurchaseDetail {
  additional_costs: PurchaseAdditionalCost[];
}

interface PurchaseDetailDialogProps {
  selected: SelectedPurchase;
  supplierName: string;
  products: Product[];
  units: Unit[];
  payments: PurchasePayment[];
  onInvoice: () => void;
  onAddPayment: () => void;
  onDeletePayment: (payment: PurchasePayment) => void;
  onClose: () => void;
}

/** An optional price shows "-" when it is missing or 0. */
const price = (value: number | null) => (value ? formatNumber(value) : '-');

function Card({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="rounded-2xl bg-gray-50 p-4 dark:bg-gray-900/40">
      <p className="mb-1 text-xs text-gray-500 dark:text-gray-400">{label}</p>
      <div className="font-semibold text-gray-900 dark:text-white">{children}</div>
    </div>
  );
}

const lineHeaders = ['محصول', 'واحد', 'قیمت واحد', 'مقدار', 'تعداد واحد', 'قیمت تمام شد', 'قیمت عمده', 'قیمت خرده', 'تاریخ انقضا', 'جمع کل'];

// Headers and values keep to one line, but for a long product name, which wraps; the ten columns
// fit the dialog at 1024 px with 6 px at each side (12 px from 1280 px).
const lineCell = 'whitespace-nowrap px-1.5 py-2 xl:px-3';

function lineCells(line: PurchaseItem, products: Product[], units: Unit[]) {
  return [
    <NameText text={nameById(products, line.product_id, (p) => p.name)} />,
    nameById(units, line.unit_id, (u) => u.name),
    formatNumber(line.per_price),
    formatNumber(line.amount),
    price(line.per_unit),
    price(line.cost_price),
    price(line.wholesale_price),
    price(line.retail_price),
    line.expiry_date ? formatPersianDate(line.expiry_date) || '-' : '-',
    formatNumber(line.total),
  ];
}

export default function PurchaseDetailDialog({ selected, supplierName, products, units, payments, ...on }: PurchaseDetailDialogProps) {
  const { purchase, items, additional_costs: costs } = selected;
  const costsSum = costs.reduce((sum, c) => sum + c.amount, 0);
  const linesSum = items.reduce((sum, l) => sum + l.total, 0);
  const paid = paidOf(payments);
  const remaining = purchase.total_amount - paid;

  return (
    <PurchaseDialogFrame
      title="جزئیات خریداری"
      subtitle="مشاهده اطلاعات کامل خریداری"
      width="max-w-6xl"
      onClose={on.onClose}
      headerActions={
        <button type="button" onClick={on.onInvoice} className="flex items-center gap-2 rounded-xl bg-emerald-600 px-4 py-2 text-sm font-semibold text-white hover:bg-emerald-700">
          <Printer size={16} />
          چاپ فاکتور
        </button>
      }
    >
      <div className="space-y-6">
        <div className="grid grid-cols-1 gap-4 md:grid-cols-4">
          <Card label="تمویل کننده">{supplierName}</Card>
          <Card label="تاریخ">{formatPersianDate(purchase.date)}</Card>
          {purchase.batch_number && (
            <Card label="شماره بچ">
              <Ltr className="font-mono">{purchase.batch_number}</Ltr>
            </Card>
          )}
          {costs.length > 0 && (
            <Card label="هزینههای اضافی">
              {costs.map((c) => (
                <p key={c.id} className="text-sm">
                  {c.name}: {afghani(c.amount)}
                </p>
              ))}
              <p className="mt-1 border-t border-gray-200 pt-1 text-sm dark:border-gray-700">مجموع: {afghani(costsSum)}</p>
            </Card>
          )}
        </div>
        {purchase.notes && <Card label="یادداشت">{purchase.notes}</Card>}

        <section>
          <h3 className="mb-3 text-lg font-bold text-gray-900 dark:text-white">آیتمها</h3>
          <div className="overflow-x-auto rounded-2xl border border-gray-200 dark:border-gray-700">
            <table className="w-full text-right text-sm">
              <thead className="bg-gray-50 text-gray-600 dark:bg-gray-900/40 dark:text-gray-300">
                <tr>
                  {lineHeaders.map((h) => (
                    <th key={h} className={`${lineCell} font-semibold`}>
                      {h}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {items.map((line) => (
                  <tr key={line.id} className="border-t border-gray-100 text-gray-800 dark:border-gray-700 dark:text-gray-200">
                    {lineCells(line, products, units).map((text, n) => (
                      <td key={n} className={lineCell}>
                        {text}
                      </td>
                    ))}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <div data-detail-sums className="mt-3 space-y-1 text-left text-sm text-gray-700 dark:text-gray-200">
            {costsSum > 0 && (
              <>
                <p>مجموع آیتمها: {afghani(linesSum)}</p>
                {costs.map((c) => (
                  <p key={c.id}>
                    {c.name}: {afghani(c.amount)}
                  </p>
                ))}
              </>
            )}
            <p className="text-base font-bold text-gray-900 dark:text-white">مبلغ کل: {afghani(purchase.total_amount)}</p>
          </div>
        </section>

        <section className="space-y-4">
          <h3 className="text-lg font-bold text-gray-900 dark:text-white">پرداختها</h3>
          <div className="grid grid-cols-3 gap-4">
            <Card label="مبلغ کل">{afghani(purchase.total_amount)}</Card>
            <Card label="پرداخت شده">
              <span className="text-green-600">{afghani(paid)}</span>
            </Card>
            <Card label="باقیمانده">
              <Amount value={remaining} unit="افغانی" className={remaining > 0 ? 'text-red-600' : 'text-green-600'} />
            </Card>
          </div>
          <div className="flex items-center justify-between">
            <h4 className="font-semibold text-gray-800 dark:text-gray-200">تاریخچه پرداختها</h4>
            <button type="button" onClick={on.onAddPayment} className="flex items-center gap-1 rounded-xl bg-purple-600 px-4 py-2 text-sm font-semibold text-white hover:bg-purple-700">
              <Plus size={16} />
              افزودن پرداخت
            </button>
          </div>
          {payments.length === 0 ? (
            <p className="text-sm text-gray-500 dark:text-gray-400">هیچ پرداختی ثبت نشده است</p>
          ) : (
            <ul className="space-y-2">
              {payments.map((p) => (
                <li key={p.id} data-payment={p.id} className="flex items-center justify-between rounded-xl bg-gray-50 p-3 dark:bg-gray-900/40">
                  <div>
                    <p className="font-semibold text-gray-900 dark:text-white">
                      {formatNumber(p.amount)} {p.currency} × {p.rate} = {afghani(p.total)}
                    </p>
                    <p className="text-xs text-gray-500 dark:text-gray-400">
                      {formatPersianDate(p.date)}
                      {p.notes ? ` • ${p.notes}` : ''}
                    </p>
                  </div>
                  <button type="button" title="حذف پرداخت" onClick={() => on.onDeletePayment(p)} className="rounded-lg bg-red-500 p-2 text-white hover:bg-red-600">
                    <Trash2 size={16} />
                  </button>
                </li>
              ))}
            </ul>
          )}
        </section>

        <div className="flex justify-end">
          <button type="button" onClick={on.onClose} className="rounded-xl bg-gray-100 px-6 py-3 font-semibold text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200">
            بستن
          </button>
        </div>
      </div>
    </PurchaseDialogFrame>
  );
}
