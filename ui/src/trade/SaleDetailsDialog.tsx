import { useEffect, useState, type ReactNode } from 'react';
import { DollarSign, Printer, Trash2, X } from 'lucide-react';
import { getAccountBalanceByCurrency } from '../commands/money';
import { createSalePayment, deleteSalePayment, type SaleAdditionalCost, type SaleDetail, type SalePayment } from '../commands/sales';
import DatePicker from '../kit/components/DatePicker';
import { keepClearMark } from '../kit/components/keepClear';
import { Amount, Ltr } from '../kit/components/Ltr';
import RateInput from '../kit/components/RateInput';
import Spinner from '../kit/components/Spinner';
import NameText from '../kit/components/NameText';
import { formatPersianDate, todayStoredDate } from '../kit/dates';
import { inputClass } from '../kit/formParts';
import { runAction } from '../kit/runAction';
import type { SaleLists } from './SaleFormDialog';
import { rateOf } from './saleForm';

export interface ShownSale extends SaleDetail {
  additional_costs: SaleAdditionalCost[];
}

interface SaleDetailsDialogProps {
  shown: ShownSale;
  payments: SalePayment[];
  lists: SaleLists;
  busy: boolean;
  setBusy: (busy: boolean) => void;
  customerName: (id: number) => string;
  /** Reloads the payments, the page's lists and this detail after a payment changed. */
  onChanged: () => Promise<void>;
  onPrint: () => void;
  onClose: () => void;
}

const money = (n: number) => n.toLocaleString('en-US', { maximumFractionDigits: 3 });

/** The discount a stored line had, worked out again from its fields without rounding; "—" for none. */
export function lineDiscountText(gross: number, type: string | null, value: number): string {
  if ((type !== 'percent' && type !== 'fixed') || !(value > 0)) return '—';
  const discount = type === 'percent' ? (gross * Math.min(100, value)) / 100 : Math.min(value, gross);
  return `-${discount}`;
}

const emptyPayment = () => ({ account_id: '', currency_id: '', exchange_rate: 1, amount: '', date: todayStoredDate() });

function Card({ label, value }: { label: string; value: ReactNode }) {
  return (
    <div className="rounded-2xl bg-gray-50 p-4 dark:bg-gray-900/40">
      <p className="text-xs text-gray-500">{label}</p>
      <p className="mt-1 font-bold text-gray-900 dark:text-white">{value}</p>
    </div>
  );
}

/** One sale with its lines, costs and payments, and the box to add a payment. */
export default function SaleDetailsDialog({ shown, payments, lists, busy, setBusy, customerName, onChanged, onPrint, onClose }: SaleDetailsDialogProps) {
  const { sale, items, service_items, additional_costs } = shown;
  const { products, units, currencies, accounts } = lists;
  const [form, setForm] = useState(emptyPayment);
  const [balance, setBalance] = useState<number | null>(null);
  const currency = currencies.find((c) => String(c.id) === form.currency_id);

  useEffect(() => {
    setBalance(null);
    if (!form.account_id || !form.currency_id) return;
    getAccountBalanceByCurrency(Number(form.account_id), Number(form.currency_id))
      .then(setBalance)
      .catch((err) => console.error('Error loading balance:', err));
  }, [form.account_id, form.currency_id, currencies]);

  const addPayment = () => {
    const amount = parseFloat(form.amount);
    return runAction({
      problem: !(amount > 0) ? 'مبلغ پرداخت باید بیشتر از صفر باشد' : !form.currency_id ? 'انتخاب ارز الزامی است' : null,
      busy: setBusy,
      work: () =>
        createSalePayment(sale.id, form.account_id ? parseInt(form.account_id, 10) : null, parseInt(form.currency_id, 10), rateOf(form.exchange_rate), amount, form.date),
      success: 'پرداخت با موفقیت ثبت شد',
      failure: 'خطا در ثبت پرداخت',
      logAs: 'Error adding payment:',
      after: () => {
        setForm(emptyPayment());
        setBalance(null);
        return onChanged();
      },
    });
  };

  const removePayment = async (id: number) => {
    if (!window.confirm('آیا از حذف این پرداخت اطمینان دارید؟')) return;
    await runAction({
      busy: setBusy,
      work: () => deleteSalePayment(id),
      success: 'پرداخت حذف شد',
      failure: 'خطا در حذف پرداخت',
      logAs: 'Error deleting payment:',
      after: onChanged,
    });
  };

  const name = (list: { id: number; name: string }[], id: number) => list.find((x) => x.id === id)?.name ?? `ID: ${id}`;
  const linesSum = items.reduce((s, i) => s + i.total, 0) + service_items.reduce((s, i) => s + i.total, 0);
  const costsSum = additional_costs.reduce((s, c) => s + c.amount, 0);
  const balanceTone = (n: number) => (n >= 0 ? 'text-green-600' : 'text-red-600');

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm" onClick={onClose}>
      <div dir="rtl" role="dialog" onClick={(e) => e.stopPropagation()} className="max-h-[90vh] w-full max-w-6xl overflow-y-auto rounded-3xl bg-white p-6 shadow-2xl dark:bg-gray-800 dark:text-gray-100">
        <div className="mb-5 flex items-start justify-between">
          <div>
            <h2 className="text-2xl font-bold text-gray-900 dark:text-white">جزئیات فروش</h2>
            <p className="text-sm text-gray-500">مشاهده اطلاعات کامل فروش</p>
          </div>
          <div className="flex gap-2">
            <button type="button" onClick={onPrint} className="flex items-center gap-1 rounded-xl bg-indigo-600 px-4 py-2 text-white hover:bg-indigo-700">
              <Printer size={18} />
              چاپ فاکتور
            </button>
            <button type="button" title="بستن" onClick={onClose} className="rounded-xl bg-gray-200 p-2 dark:bg-gray-700">
              <X size={18} />
            </button>
          </div>
        </div>

        <div className="mb-5 grid grid-cols-2 gap-3 md:grid-cols-5">
          <Card label="مشتری" value={customerName(sale.customer_id)} />
          <Card label="تاریخ" value={<Ltr>{formatPersianDate(sale.date)}</Ltr>} />
          <Card label="مبلغ کل" value={<Amount value={sale.total_amount} format={money} />} />
          <Card label="باقی مانده" value={<Amount value={sale.total_amount - sale.paid_amount} format={money} />} />
          {additional_costs.length > 0 && (
            <div className="rounded-2xl bg-gray-50 p-4 text-sm dark:bg-gray-900/40">
              <p className="text-xs text-gray-500">هزینههای اضافی</p>
              {additional_costs.map((c) => (
                <p key={c.id}>
                  {c.name}: <Amount value={c.amount} unit="افغانی" format={money} />
                </p>
              ))}
              <p className="font-bold">
                مجموع: <Amount value={costsSum} unit="افغانی" format={money} />
              </p>
            </div>
          )}
        </div>

        <table className="mb-5 w-full text-sm">
          <thead>
            <tr className="bg-gray-100 dark:bg-gray-700">
              {['محصول', 'واحد', 'قیمت واحد', 'مقدار', 'تخفیف', 'جمع کل'].map((h) => (
                <th key={h} className="p-2 text-right">
                  {h}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {items.map((i) => (
              <tr key={`i${i.id}`} className="border-b dark:border-gray-700">
                <td className="p-2">
                  <NameText text={name(products, i.product_id)} />
                </td>
                <td className="p-2">{name(units, i.unit_id)}</td>
                <td className="p-2">{money(i.per_price)}</td>
                <td className="p-2">{money(i.amount)}</td>
                <td className="p-2">
                  <Ltr>{lineDiscountText(i.per_price * i.amount, i.discount_type, i.discount_value)}</Ltr>
                </td>
                <td className="p-2 font-bold">{money(i.total)}</td>
              </tr>
            ))}
            {service_items.map((s) => (
              <tr key={`s${s.id}`} className="border-b bg-purple-50 dark:border-gray-700 dark:bg-purple-900/20">
                <td className="p-2" colSpan={2}>
                  {s.name} (خدمت)
                </td>
                <td className="p-2">{money(s.price)}</td>
                <td className="p-2">{money(s.quantity)}</td>
                <td className="p-2">
                  <Ltr>{lineDiscountText(s.price * s.quantity, s.discount_type, s.discount_value)}</Ltr>
                </td>
                <td className="p-2 font-bold">{money(s.total)}</td>
              </tr>
            ))}
          </tbody>
          <tfoot>
            <tr>
              <td colSpan={5} className="p-2 text-left">جمع جزء:</td>
              <td className="p-2">{money(linesSum)}</td>
            </tr>
            {sale.order_discount_amount > 0 && (
              <tr>
                <td colSpan={5} className="p-2 text-left">مبلغ تخفیف:</td>
                <td className="p-2 text-red-600">
                  <Amount value={-sale.order_discount_amount} format={money} />
                </td>
              </tr>
            )}
            {additional_costs.map((c) => (
              <tr key={`c${c.id}`}>
                <td colSpan={5} className="p-2 text-left">{c.name}:</td>
                <td className="p-2">
                  <Amount value={c.amount} plus format={money} />
                </td>
              </tr>
            ))}
            <tr>
              <td colSpan={5} className="p-2 text-left font-bold">مبلغ کل:</td>
              <td className="p-2">
                <span data-detail-total className="whitespace-nowrap rounded-full bg-purple-600 px-3 py-1 text-white">
                  <Amount value={sale.total_amount} unit="افغانی" format={money} />
                </span>
              </td>
            </tr>
          </tfoot>
        </table>

        <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
          <div>
            <h3 className="mb-3 font-bold">تاریخچه پرداختها</h3>
            {payments.length === 0 && <p className="text-sm text-gray-500">هیچ پرداختی ثبت نشده است</p>}
            {payments.map((p) => (
              <div key={p.id} data-payment={p.id} className="mb-2 flex items-center justify-between rounded-xl bg-gray-50 p-3 dark:bg-gray-900/40">
                <span className="flex items-center gap-2">
                  <span className="rounded-full bg-green-500 p-1 text-white">
                    <DollarSign size={14} />
                  </span>
                  <span className="font-bold">{money(p.amount)}</span>
                  <Ltr className="text-xs text-gray-500">{formatPersianDate(p.date)}</Ltr>
                </span>
                <button type="button" title="حذف" disabled={busy} onClick={() => void removePayment(p.id)} className="rounded-lg bg-red-500 p-2 text-white hover:bg-red-600">
                  <Trash2 size={14} />
                </button>
              </div>
            ))}
          </div>
          <form
            className="space-y-3 rounded-2xl border border-gray-200 p-4 dark:border-gray-700"
            onSubmit={(e) => {
              e.preventDefault();
              void addPayment();
            }}
          >
            <h3 className="font-bold">افزودن پرداخت</h3>
            <label className="block">
              <span className="mb-1 block text-xs">تاریخ</span>
              <DatePicker value={form.date} onChange={(date) => setForm({ ...form, date })} placeholder="تاریخ را انتخاب کنید" required />
            </label>
            <label className="block">
              <span className="mb-1 block text-xs">ارز</span>
              <select
                name="paymentCurrency"
                required
                value={form.currency_id}
                onChange={(e) => setForm({ ...form, currency_id: e.target.value, exchange_rate: currencies.find((c) => String(c.id) === e.target.value)?.rate || 1, account_id: '' })}
                className={inputClass}
              >
                <option value="">انتخاب ارز</option>
                {currencies.map((c) => (
                  <option key={c.id} value={c.id}>
                    {c.name}
                  </option>
                ))}
              </select>
            </label>
            <label className="block">
              <span className="mb-1 block text-xs">حساب</span>
              <select name="paymentAccount" disabled={!form.currency_id} value={form.account_id} onChange={(e) => setForm({ ...form, account_id: e.target.value })} className={inputClass}>
                <option value="">انتخاب حساب (اختیاری)</option>
                {accounts
                  .filter((a) => String(a.currency_id) === form.currency_id && a.is_active)
                  .map((a) => (
                    <option key={a.id} value={a.id}>
                      {a.account_code ? `${a.name} (${a.account_code})` : a.name}
                    </option>
                  ))}
              </select>
              {form.currency_id && !accounts.some((a) => String(a.currency_id) === form.currency_id && a.is_active) && (
                <span className="text-xs text-gray-500">هیچ حسابی با این ارز یافت نشد</span>
              )}
            </label>
            {form.account_id && balance !== null && (
              <div data-balance className="text-sm">
                <p>
                  موجودی حساب: <Amount value={balance} unit={currency?.name} format={money} className={balanceTone(balance)} />
                </p>
                {parseFloat(form.amount) > 0 && (
                  <p>
                    موجودی پس از پرداخت:{' '}
                    <Amount value={balance + parseFloat(form.amount)} unit={currency?.name} format={money} className={balanceTone(balance + parseFloat(form.amount))} />
                  </p>
                )}
              </div>
            )}
            <label className="block">
              <span className="mb-1 block text-xs">مبلغ</span>
              <input name="paymentAmount" type="number" step="0.01" required placeholder="0.00" value={form.amount} onChange={(e) => setForm({ ...form, amount: e.target.value })} className={inputClass} />
            </label>
            <label className="block">
              <span className="mb-1 block text-xs">نرخ تبدیل</span>
              <RateInput step="0.01" required placeholder="1.00" value={form.exchange_rate} onChange={(exchange_rate) => setForm({ ...form, exchange_rate })} className={inputClass} />
            </label>
            <button {...keepClearMark} type="submit" disabled={busy} className="flex w-full items-center justify-center gap-2 rounded-xl bg-green-600 py-2 text-white hover:bg-green-700 disabled:opacity-50">
              {busy && <Spinner />}
              افزودن پرداخت
            </button>
          </form>
        </div>
      </div>
    </div>
  );
}
