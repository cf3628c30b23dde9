import { useState, type ReactNode } from 'react';
import toast from 'react-hot-toast';
import { Plus, Save, Trash2 } from 'lucide-react';
import type { Account, Currency } from '../commands/money';
import type { Customer, Product, Service, Unit } from '../commands/types';
import { createSale, createSalePayment, getProductBatches, updateSale, validateDiscountCode, type ProductBatch } from '../commands/sales';
import DatePicker from '../kit/components/DatePicker';
import NumberInput from '../kit/components/NumberInput';
import RateInput from '../kit/components/RateInput';
import SearchableSelect from '../kit/components/SearchableSelect';
import { BusyButton, CancelButton, Field, inputClass } from '../kit/formParts';
import { keepClearMark } from '../kit/components/keepClear';
import { formatPersianDate, todayStoredDate } from '../kit/dates';
import { runAction } from '../kit/runAction';
import {
  computeItemTotal,
  computeOrderDiscount,
  computeSaleTotal,
  computeServiceTotal,
  computeSubtotal,
  exceedsStock,
  getAvailableStock,
  type FormItem,
  type FormServiceItem,
} from './saleMath';
import {
  batchPrice,
  emptyInitialPayment,
  emptySaleForm,
  newItem,
  newServiceItem,
  numberOf,
  rateOf,
  saleFormOf,
  saleRequestOf,
  type EditedSale,
  type InitialPayment,
  type SaleForm,
} from './saleForm';

export interface SaleLists {
  customers: Customer[];
  products: Product[];
  services: Service[];
  units: Unit[];
  currencies: Currency[];
  accounts: Account[];
  baseCurrency: Currency | null;
}

interface SaleFormDialogProps {
  lists: SaleLists;
  /** The sale being edited, none for a new sale. */
  editing: EditedSale | null;
  /** The discount-code field's text, kept by the page between openings. */
  code: string;
  onCodeChange: (code: string) => void;
  onClose: () => void;
  onSaved: () => void;
}

const small = 'w-full rounded-lg border border-gray-300 bg-white px-2 py-2 text-sm text-gray-900 focus:border-purple-500 focus:outline-none dark:border-gray-600 dark:bg-gray-700 dark:text-white';
// A product line's items: a select keeps the width of its longest choice; a number field shares what is left.
const fits = 'shrink-0';
const grows = 'min-w-[5.5rem] max-w-[10rem] flex-1';
const two = new Intl.NumberFormat('en-US', { maximumFractionDigits: 2 });
const money = (n: number) => n.toLocaleString('en-US', { maximumFractionDigits: 3 });
// A service's quantity: an empty field stands for one.
const quantityOf = (text: string) => numberOf(text, 1);
const failure = (err: unknown) => (typeof err === 'string' ? err : err instanceof Error ? err.message : '');

function Section({ title, starred, action, children }: { title: string; starred?: boolean; action?: ReactNode; children: ReactNode }) {
  return (
    <div className="rounded-2xl border border-gray-200 p-4 dark:border-gray-700">
      <div className="mb-3 flex items-center justify-between">
        <h3 className="font-bold text-gray-800 dark:text-gray-100">
          {title}
          {starred && <span className="mr-1 text-red-500">*</span>}
        </h3>
        {action}
      </div>
      {children}
    </div>
  );
}

function AddButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button type="button" onClick={onClick} className="flex items-center gap-1 rounded-lg bg-purple-600 px-3 py-1.5 text-sm text-white hover:bg-purple-700">
      <Plus size={16} />
      {label}
    </button>
  );
}

function RemoveButton({ onClick }: { onClick: () => void }) {
  return (
    <button type="button" title="حذف" onClick={onClick} className="rounded-lg bg-red-500 p-2 text-white hover:bg-red-600">
      <Trash2 size={16} />
    </button>
  );
}

interface DiscountFieldsProps {
  kind: string | null;
  value: number;
  onKind: (k: string) => void;
  onValue: (v: number) => void;
  /** How the two fields sit in the row: grid cells by default, or flex items of a wrapping line. */
  kindClass?: string;
  valueClass?: string;
}

function DiscountFields({ kind, value, onKind, onValue, kindClass = 'block', valueClass = 'block' }: DiscountFieldsProps) {
  return (
    <>
      <label className={kindClass}>
        <span className="mb-1 block text-xs text-gray-500">تخفیف</span>
        <select value={kind ?? ''} onChange={(e) => onKind(e.target.value)} className={small}>
          <option value="">—</option>
          <option value="percent">درصد</option>
          <option value="fixed">مبلغ ثابت</option>
        </select>
      </label>
      <label className={valueClass}>
        <span className="mb-1 block text-xs text-gray-500">{kind === 'percent' ? '%' : 'مبلغ ثابت'}</span>
        <NumberInput step="0.01" min={0} disabled={!kind} value={value} onChange={onValue} className={small} />
      </label>
    </>
  );
}

const batchLabel = (b: ProductBatch) =>
  `${b.batch_number || `دسته ${b.purchase_item_id}`} - تاریخ: ${formatPersianDate(b.purchase_date)} - موجودی: ${b.remaining_quantity}` +
  (b.expiry_date ? ` - انقضا: ${formatPersianDate(b.expiry_date)}` : '');

/** The dialog in which a sale is entered or edited, with its preview figures and the stock each line may draw on. */
export default function SaleFormDialog({ lists, editing, code, onCodeChange, onClose, onSaved }: SaleFormDialogProps) {
  const { customers, products, services, units, currencies, accounts, baseCurrency } = lists;
  const [form, setForm] = useState<SaleForm>(() => (editing ? saleFormOf(editing, baseCurrency) : emptySaleForm(baseCurrency)));
  const [payment, setPayment] = useState<InitialPayment>(() => emptyInitialPayment(baseCurrency));
  const [batches, setBatches] = useState<Record<number, ProductBatch[]>>(() => editing?.batches ?? {});
  const [busy, setBusy] = useState(false);

  const set = <K extends keyof SaleForm>(key: K, value: SaleForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const subtotal = computeSubtotal(form.items, form.service_items);
  const orderDiscount = computeOrderDiscount(subtotal, form.order_discount_type, form.order_discount_value);
  const total = computeSaleTotal(subtotal, orderDiscount, form.additional_costs);
  const paymentAmount = numberOf(payment.amount);

  const setItem = async (index: number, key: keyof FormItem, value: FormItem[keyof FormItem]) => {
    const items = form.items.map((line) => ({ ...line }));
    const line = items[index] as FormItem & Record<string, unknown>;
    line[key] = value as never;
    const batchOf = (id: number | null) => batches[line.product_id]?.find((b) => b.purchase_item_id === id);
    if (key === 'product_id' && line.product_id) {
      line.purchase_item_id = null;
      try {
        const list = await getProductBatches(line.product_id);
        setBatches((b) => ({ ...b, [line.product_id]: list }));
        const first = list[0];
        if (first) {
          line.purchase_item_id = first.purchase_item_id;
          if (!line.sale_type) line.sale_type = 'retail';
          line.per_price = batchPrice(first, line.sale_type);
        }
      } catch (err) {
        console.error('Error loading batches:', err);
        toast.error('خطا در دریافت اطلاعات دستهها');
      }
      const product = products.find((p) => p.id === line.product_id);
      const unit = product?.unit ? units.find((u) => u.name === product.unit) : undefined;
      if (unit) line.unit_id = unit.id;
    } else if (key === 'sale_type' && line.product_id) {
      const batch = batchOf(line.purchase_item_id);
      if (batch) line.per_price = batchPrice(batch, line.sale_type);
    } else if (key === 'purchase_item_id' && line.product_id && line.sale_type) {
      const batch = batchOf(line.purchase_item_id);
      if (batch) line.per_price = batchPrice(batch, line.sale_type);
    }
    setForm((f) => ({ ...f, items }));
  };

  const setService = (index: number, key: keyof FormServiceItem, value: FormServiceItem[keyof FormServiceItem]) => {
    const lines = form.service_items.map((line) => ({ ...line }));
    const line = lines[index] as FormServiceItem & Record<string, unknown>;
    line[key] = value as never;
    if (key === 'service_id' && line.service_id) {
      const service = services.find((s) => s.id === line.service_id);
      if (service) {
        line.name = service.name;
        line.price = service.price;
      }
    }
    set('service_items', lines);
  };

  const applyCode = async () => {
    if (!code) return;
    await runAction({
      work: async () => {
        const [type, value] = await validateDiscountCode(code, subtotal);
        setForm((f) => ({ ...f, order_discount_type: type, order_discount_value: value }));
      },
      success: 'کد تخفیف اعمال شد',
      failure: (err) => failure(err) || 'کد تخفیف معتبر نیست',
    });
  };

  const problem = (): string | null => {
    if (!form.customer_id) return 'انتخاب مشتری الزامی است';
    if (!form.date) return 'تاریخ الزامی است';
    if (form.items.length === 0 && form.service_items.length === 0) return 'حداقل یک آیتم الزامی است';
    for (const [i, line] of form.items.entries()) {
      if (!line.product_id || !line.unit_id || !(line.per_price > 0) || !(line.amount > 0)) return `آیتم ${i + 1} ناقص است`;
      if (exceedsStock(line, products, units, batches)) return `مقدار از موجودی بیشتر است (آیتم ${i + 1})`;
    }
    for (const [j, line] of form.service_items.entries()) {
      if (!line.service_id || !line.name.trim() || line.price < 0 || !(line.quantity > 0)) return `خدمت ${j + 1} ناقص است`;
    }
    return null;
  };

  const recordInitialPayment = async (saleId: number) => {
    const date = payment.date.trim() || todayStoredDate();
    const accountText = payment.account_id.trim();
    const account = accountText ? parseInt(accountText, 10) : null;
    if (accountText && Number.isNaN(account)) {
      toast.error('فروش ایجاد شد؛ حساب انتخاب شده نامعتبر است');
      return;
    }
    const currency = parseInt(payment.currency_id, 10);
    try {
      await createSalePayment(saleId, account, Number.isNaN(currency) ? null : currency, rateOf(payment.exchange_rate), paymentAmount, date);
      toast.success('پرداخت اولیه با موفقیت ثبت شد');
    } catch (err) {
      toast.error(`فروش ایجاد شد؛ ${failure(err)}`, { duration: 5000 });
    }
  };

  const save = () => {
    const withPayment = !editing && paymentAmount > 0 && payment.currency_id !== '';
    return runAction({
      problem: problem(),
      busy: setBusy,
      work: () =>
        editing
          ? updateSale(editing.detail.sale.id, saleRequestOf(form, Number(form.paid_amount) || 0))
          : createSale(saleRequestOf(form, withPayment ? 0 : Number(form.paid_amount) || 0)),
      success: editing ? 'فروش با موفقیت بروزرسانی شد' : 'فروش با موفقیت ثبت شد',
      // The command's own refusal says more than the general text.
      failure: (err) => failure(err) || (editing ? 'خطا در بروزرسانی فروش' : 'خطا در ثبت فروش'),
      after: async (sale) => {
        if (withPayment) await recordInitialPayment(sale.id);
        onSaved();
      },
    });
  };

  const currencyRate = (id: string) => currencies.find((c) => String(c.id) === id)?.rate || 1;
  const accountsOf = (currencyId: string) => accounts.filter((a) => String(a.currency_id) === currencyId && a.is_active);

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm" onClick={onClose}>
      <div
        dir="rtl"
        role="dialog"
        onClick={(e) => e.stopPropagation()}
        className="max-h-[90vh] w-full max-w-[95vw] overflow-y-auto rounded-3xl bg-white p-6 shadow-2xl dark:bg-gray-800 dark:text-gray-100"
      >
        <h2 className="mb-5 text-2xl font-bold text-gray-900 dark:text-white">{editing ? 'ویرایش' : 'ثبت فروش جدید'}</h2>
        <form
          onSubmit={(e) => {
            e.preventDefault();
            void save();
          }}
          className="space-y-4"
        >
          <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
            <Field label="مشتری" required>
              <select name="customer" value={form.customer_id} onChange={(e) => set('customer_id', Number(e.target.value))} className={inputClass}>
                <option value={0}>انتخاب مشتری</option>
                {customers.map((c) => (
                  <option key={c.id} value={c.id}>
                    {c.full_name}
                  </option>
                ))}
              </select>
            </Field>
            <Field label="تاریخ" required>
              <DatePicker value={form.date} onChange={(date) => set('date', date)} placeholder="تاریخ را انتخاب کنید" required />
            </Field>
            <Field label="ارز">
              <select
                name="currency"
                value={form.currency_id}
                onChange={(e) => setForm((f) => ({ ...f, currency_id: e.target.value, exchange_rate: currencyRate(e.target.value) }))}
                className={inputClass}
              >
                <option value="">انتخاب ارز</option>
                {currencies.map((c) => (
                  <option key={c.id} value={c.id}>
                    {c.name}
                  </option>
                ))}
              </select>
            </Field>
            <Field label="نرخ تبدیل">
              <RateInput
                name="exchangeRate"
                step="0.0001"
                min={0}
                placeholder="1.0"
                value={form.exchange_rate}
                onChange={(rate) => set('exchange_rate', rate)}
                className={inputClass}
              />
            </Field>
          </div>
          <Field label="یادداشت">
            <textarea rows={3} value={form.notes} placeholder="یادداشتها (اختیاری)" onChange={(e) => set('notes', e.target.value)} className={inputClass} />
          </Field>

          <Section
            title="هزینههای اضافی"
            action={<AddButton label="افزودن هزینه اضافی" onClick={() => set('additional_costs', [...form.additional_costs, { name: '', amount: 0 }])} />}
          >
            {form.additional_costs.length === 0 && <p className="text-sm text-gray-500">هیچ هزینه اضافی اضافه نشده است</p>}
            {form.additional_costs.map((cost, i) => (
              <div key={i} className="mb-2 grid grid-cols-[1fr_10rem_auto] items-end gap-2">
                <label>
                  <span className="mb-1 block text-xs text-gray-500">نام هزینه</span>
                  <input
                    value={cost.name}
                    placeholder="مثال: حمل و نقل"
                    onChange={(e) => set('additional_costs', form.additional_costs.map((c, k) => (k === i ? { ...c, name: e.target.value } : c)))}
                    className={small}
                  />
                </label>
                <label>
                  <span className="mb-1 block text-xs text-gray-500">مبلغ</span>
                  <NumberInput
                    step="0.01"
                    placeholder="0"
                    value={cost.amount}
                    onChange={(amount) => set('additional_costs', form.additional_costs.map((c, k) => (k === i ? { ...c, amount } : c)))}
                    className={small}
                  />
                </label>
                <RemoveButton onClick={() => set('additional_costs', form.additional_costs.filter((_, k) => k !== i))} />
              </div>
            ))}
          </Section>

          <Section title="آیتمها" starred action={<AddButton label="افزودن آیتم" onClick={() => set('items', [...form.items, newItem()])} />}>
            {form.items.map((line, i) => {
              const list = batches[line.product_id] ?? [];
              const batch = list.find((b) => b.purchase_item_id === line.purchase_item_id);
              const over = exceedsStock(line, products, units, batches);
              const stock = getAvailableStock(line, products, units, batches);
              return (
                <div key={i} data-line={i + 1} className="mb-3 rounded-xl bg-gray-50 p-3 dark:bg-gray-900/40">
                  {/* A wrapping line: each select as wide as its longest choice, the number fields share the rest. */}
                  <div className="flex flex-wrap items-end gap-2">
                    <label className="min-w-[12rem] flex-[2]">
                      <span className="mb-1 block text-xs text-gray-500">محصول</span>
                      <SearchableSelect
                        options={products}
                        value={line.product_id}
                        onChange={(v) => void setItem(i, 'product_id', Number(v))}
                        getOptionLabel={(p) => (p.bar_code ? `${p.name} (${p.bar_code})` : p.name)}
                        getOptionValue={(p) => p.id}
                        placeholder="انتخاب محصول"
                        searchPlaceholder="جستجوی محصول (نام یا بارکد)"
                        renderOptionExtra={(p) => <span className="text-xs text-gray-500">موجودی: {p.stock_quantity !== null ? p.stock_quantity.toLocaleString() : '—'}</span>}
                      />
                    </label>
                    {list.length > 0 && (
                      <label className={fits}>
                        <span className="mb-1 block text-xs text-gray-500">دسته (Batch)</span>
                        <select name="batch" value={line.purchase_item_id ?? ''} onChange={(e) => void setItem(i, 'purchase_item_id', e.target.value ? Number(e.target.value) : null)} className={small}>
                          {list.map((b) => (
                            <option key={b.purchase_item_id} value={b.purchase_item_id}>
                              {batchLabel(b)}
                            </option>
                          ))}
                        </select>
                      </label>
                    )}
                    <label className={fits}>
                      <span className="mb-1 block text-xs text-gray-500">نوع فروش</span>
                      <select name="saleType" value={line.sale_type} onChange={(e) => void setItem(i, 'sale_type', e.target.value)} className={small}>
                        <option value="retail">خرده فروشی</option>
                        <option value="wholesale">عمده فروشی</option>
                      </select>
                    </label>
                    <label className={fits}>
                      <span className="mb-1 block text-xs text-gray-500">واحد</span>
                      <select name="unit" value={line.unit_id} onChange={(e) => void setItem(i, 'unit_id', Number(e.target.value))} className={small}>
                        <option value={0}>انتخاب واحد</option>
                        {units.map((u) => (
                          <option key={u.id} value={u.id}>
                            {u.name}
                          </option>
                        ))}
                      </select>
                    </label>
                    <label className={grows}>
                      <span className="mb-1 block text-xs text-gray-500">قیمت واحد</span>
                      <NumberInput name="perPrice" step="0.01" value={line.per_price} onChange={(n) => void setItem(i, 'per_price', n)} className={small} />
                    </label>
                    <label className={grows}>
                      <span className="mb-1 block text-xs text-gray-500">مقدار</span>
                      <NumberInput
                        name="amount"
                        step="0.01"
                        value={line.amount}
                        onChange={(n) => void setItem(i, 'amount', n)}
                        className={`${small} ${over ? 'border-amber-500 ring-2 ring-amber-400' : ''}`}
                      />
                    </label>
                    <DiscountFields
                      kind={line.discount_type}
                      value={line.discount_value}
                      onKind={(k) => void setItem(i, 'discount_type', k || null)}
                      onValue={(v) => void setItem(i, 'discount_value', v)}
                      kindClass={fits}
                      valueClass={grows}
                    />
                    <div className="flex min-w-[6rem] flex-1 items-end justify-between gap-2">
                      <div>
                        <span className="mb-1 block text-xs text-gray-500">جمع کل</span>
                        <span data-line-total className="font-bold">{money(computeItemTotal(line))}</span>
                      </div>
                      <RemoveButton onClick={() => set('items', form.items.filter((_, k) => k !== i))} />
                    </div>
                  </div>
                  {over && stock && (
                    <p className="mt-1 text-xs text-amber-600">{`مقدار از موجودی بیشتر است (موجودی در این واحد: ${two.format(stock.inLineUnit)})`}</p>
                  )}
                  {batch && (
                    <div className="mt-2 flex flex-wrap gap-4 rounded-lg bg-white p-2 text-xs text-gray-600 dark:bg-gray-800 dark:text-gray-300">
                      <span>تاریخ خرید: {formatPersianDate(batch.purchase_date)}</span>
                      {batch.expiry_date && <span>تاریخ انقضا: {formatPersianDate(batch.expiry_date)}</span>}
                      <span>موجودی: {batch.remaining_quantity}</span>
                      <span>قیمت خرید: {batch.per_price}</span>
                    </div>
                  )}
                </div>
              );
            })}
          </Section>

          <Section title="خدمات" action={<AddButton label="افزودن خدمت" onClick={() => set('service_items', [...form.service_items, newServiceItem()])} />}>
            {form.service_items.map((line, j) => (
              <div key={j} className="mb-2 grid grid-cols-2 items-end gap-2 md:grid-cols-7">
                <label className="col-span-2">
                  <span className="mb-1 block text-xs text-gray-500">خدمت</span>
                  <SearchableSelect
                    options={services}
                    value={line.service_id}
                    onChange={(v) => setService(j, 'service_id', Number(v))}
                    getOptionLabel={(s) => `${s.name} - ${s.price.toLocaleString('en-US')}`}
                    getOptionValue={(s) => s.id}
                    placeholder="انتخاب خدمت"
                    searchPlaceholder="جستجوی خدمت"
                  />
                </label>
                <label>
                  <span className="mb-1 block text-xs text-gray-500">قیمت</span>
                  <NumberInput step="0.01" value={line.price} onChange={(n) => setService(j, 'price', n)} className={small} />
                </label>
                <label>
                  <span className="mb-1 block text-xs text-gray-500">مقدار</span>
                  <NumberInput step="0.01" min={0.01} value={line.quantity} rule={quantityOf} onChange={(n) => setService(j, 'quantity', n)} className={small} />
                </label>
                <DiscountFields
                  kind={line.discount_type}
                  value={line.discount_value}
                  onKind={(k) => setService(j, 'discount_type', k)}
                  onValue={(v) => setService(j, 'discount_value', v)}
                />
                <div className="flex items-end justify-between gap-2">
                  <div>
                    <span className="mb-1 block text-xs text-gray-500">جمع کل</span>
                    <span className="font-bold">{money(computeServiceTotal(line))}</span>
                  </div>
                  <RemoveButton onClick={() => set('service_items', form.service_items.filter((_, k) => k !== j))} />
                </div>
              </div>
            ))}
          </Section>

          <div className="space-y-3 rounded-2xl bg-purple-50 p-4 dark:bg-purple-900/20">
            <div className="flex justify-between">
              <span>جمع جزء:</span>
              <span data-subtotal className="font-bold">{money(subtotal)}</span>
            </div>
            <div className="flex items-end gap-2">
              <label className="flex-1">
                <span className="mb-1 block text-xs text-gray-500">کد تخفیف</span>
                <input dir="ltr" name="discountCode" value={code} placeholder="کد تخفیف" onChange={(e) => onCodeChange(e.target.value.trim().toUpperCase())} className={small} />
              </label>
              <button type="button" onClick={() => void applyCode()} className="rounded-lg bg-indigo-600 px-4 py-2 text-sm text-white hover:bg-indigo-700">
                اعمال کد
              </button>
            </div>
            <div className="grid grid-cols-2 gap-2">
              <label>
                <span className="mb-1 block text-xs text-gray-500">تخفیف کل فاکتور</span>
                <select name="orderDiscountType" value={form.order_discount_type} onChange={(e) => set('order_discount_type', e.target.value)} className={small}>
                  <option value="">—</option>
                  <option value="percent">درصد</option>
                  <option value="fixed">مبلغ ثابت</option>
                </select>
              </label>
              <label>
                <span className="mb-1 block text-xs text-gray-500">{form.order_discount_type === 'percent' ? '%' : 'مبلغ ثابت'}</span>
                <NumberInput
                  name="orderDiscountValue"
                  step="0.01"
                  min={0}
                  disabled={!form.order_discount_type}
                  value={form.order_discount_value}
                  onChange={(n) => set('order_discount_value', n)}
                  className={small}
                />
              </label>
            </div>
            {form.order_discount_type && Number(form.order_discount_value) > 0 && (
              <>
                <div className="flex justify-between text-red-600">
                  <span>مبلغ تخفیف: </span>
                  <span data-order-discount>{money(orderDiscount)}</span>
                </div>
                <div className="flex justify-between">
                  <span>جمع پس از تخفیف:</span>
                  <span>{money(subtotal - orderDiscount)}</span>
                </div>
              </>
            )}
            <div className="flex justify-between text-lg font-bold">
              <span>مبلغ کل:</span>
              <span data-total>{money(total)}</span>
            </div>
            <label className="block">
              <span className="mb-1 block text-xs text-gray-500">پرداخت شده</span>
              <NumberInput name="paidAmount" step="0.01" value={form.paid_amount} onChange={(n) => set('paid_amount', n)} className={small} />
            </label>
            <div className="flex justify-between">
              <span>باقی مانده</span>
              <span>{money(total - (Number(form.paid_amount) || 0))}</span>
            </div>
          </div>

          {!editing && (
            <Section title="پرداخت اولیه (اختیاری)">
              <div className="grid grid-cols-1 gap-2 md:grid-cols-3">
                <label>
                  <span className="mb-1 block text-xs text-gray-500">مبلغ پرداخت</span>
                  <input name="initialAmount" type="number" step="0.01" placeholder="0" value={payment.amount} onChange={(e) => setPayment({ ...payment, amount: e.target.value })} className={small} />
                </label>
                <label>
                  <span className="mb-1 block text-xs text-gray-500">ارز</span>
                  <select
                    name="initialCurrency"
                    value={payment.currency_id}
                    onChange={(e) => setPayment({ ...payment, currency_id: e.target.value, exchange_rate: currencyRate(e.target.value), account_id: '' })}
                    className={small}
                  >
                    <option value="">انتخاب ارز</option>
                    {currencies.map((c) => (
                      <option key={c.id} value={c.id}>
                        {c.name}
                      </option>
                    ))}
                  </select>
                </label>
                <label>
                  <span className="mb-1 block text-xs text-gray-500">
                    حساب <span className="text-gray-400">اختیاری</span>
                  </span>
                  <select name="initialAccount" disabled={!payment.currency_id} value={payment.account_id} onChange={(e) => setPayment({ ...payment, account_id: e.target.value })} className={small}>
                    <option value="">انتخاب حساب</option>
                    {accountsOf(payment.currency_id).map((a) => (
                      <option key={a.id} value={a.id}>
                        {a.account_code ? `${a.name} (${a.account_code})` : a.name}
                      </option>
                    ))}
                  </select>
                </label>
                <label>
                  <span className="mb-1 block text-xs text-gray-500">نرخ</span>
                  <RateInput step="0.01" value={payment.exchange_rate} onChange={(exchange_rate) => setPayment({ ...payment, exchange_rate })} className={small} />
                </label>
                <label>
                  <span className="mb-1 block text-xs text-gray-500">تاریخ پرداخت</span>
                  <DatePicker size="small" value={payment.date} onChange={(date) => setPayment({ ...payment, date })} />
                </label>
                <label>
                  <span className="mb-1 block text-xs text-gray-500">یادداشت</span>
                  <input value={payment.notes} placeholder="یادداشتها (اختیاری)" onChange={(e) => setPayment({ ...payment, notes: e.target.value })} className={small} />
                </label>
              </div>
              {paymentAmount > 0 && (
                <p className="mt-2 text-sm">
                  مجموع: {(paymentAmount * payment.exchange_rate).toFixed(2)} افغانی
                </p>
              )}
            </Section>
          )}

          <div {...keepClearMark} className="flex justify-end gap-3 pt-2">
            <CancelButton label="لغو" onClick={onClose} />
            <BusyButton busy={busy} label="ذخیره" icon={<Save size={18} />} gradient="from-purple-600 to-blue-600" />
          </div>
        </form>
      </div>
    </div>
  );
}
