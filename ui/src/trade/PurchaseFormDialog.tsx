// The form that records a new purchase (with an optional first payment) or rewrites one.
import type { FormEvent } from 'react';
import { Save } from 'lucide-react';
import type { Account, Currency } from '../commands/money';
import type { Party, Product, Unit } from '../commands/types';
import DatePicker from '../kit/components/DatePicker';
import { dateFieldRefuses } from '../kit/dateField';
import { BusyButton, CancelButton, Field, inputClass } from '../kit/formParts';
import { keepClearMark } from '../kit/components/keepClear';
import { numberFieldRefuses } from '../kit/numberFieldRefusal';
import PurchaseAccountSelect from './PurchaseAccountSelect';
import PurchaseDialogFrame, { SectionTitle, SmallField, sectionClass, smallInput } from './PurchaseDialogFrame';
import PurchaseLines from './PurchaseLines';
import {
  emptyCost,
  emptyLine,
  purchaseFormTotal,
  withPaymentCurrency,
  withPaymentField,
  type PaymentForm,
  type PurchaseForm,
} from './purchaseForm';

interface PurchaseFormDialogProps {
  editing: boolean;
  form: PurchaseForm;
  payment: PaymentForm;
  suppliers: Party[];
  products: Product[];
  units: Unit[];
  currencies: Currency[];
  accounts: Account[];
  busy: boolean;
  onForm: (form: PurchaseForm) => void;
  onPayment: (payment: PaymentForm) => void;
  onSave: () => void;
  onClose: () => void;
}

export default function PurchaseFormDialog(props: PurchaseFormDialogProps) {
  const { editing, form, payment, suppliers, currencies, accounts, busy, onForm, onPayment } = props;
  const total = purchaseFormTotal(form);
  const set = <K extends keyof PurchaseForm>(key: K, value: PurchaseForm[K]) => onForm({ ...form, [key]: value });
  const setPayment = (key: keyof PaymentForm) => (value: string) => onPayment(withPaymentField(payment, key, value));

  // The form skips the engine's checks for its own, but a date field that shows no date (or a
  // required one left empty) and a number field holding no number refuse it first, at the field.
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (dateFieldRefuses(event.currentTarget) || numberFieldRefuses(event.currentTarget)) return;
    props.onSave();
  };

  return (
    <PurchaseDialogFrame
      title={editing ? 'ویرایش' : 'افزودن خریداری جدید'}
      subtitle={editing ? 'ویرایش اطلاعات خریداری' : 'ثبت خریداری جدید و آیتمها'}
      width="max-w-6xl"
      onClose={props.onClose}
    >
      <form onSubmit={submit} noValidate className="space-y-6">
        <section className={sectionClass}>
          <SectionTitle title="اطلاعات اصلی" />
          <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
            <Field label="تمویل کننده" required>
              <select value={form.supplier_id} className={inputClass} onChange={(e) => set('supplier_id', Number(e.target.value))}>
                <option value={0}>انتخاب تمویل کننده</option>
                {suppliers.map((s) => (
                  <option key={s.id} value={s.id}>
                    {s.full_name}
                  </option>
                ))}
              </select>
            </Field>
            <Field label="تاریخ" required>
              <DatePicker value={form.date} placeholder="تاریخ را انتخاب کنید" required onChange={(date) => set('date', date)} />
            </Field>
            <Field label="ارز">
              <select value={form.currency_id} className={inputClass} onChange={(e) => set('currency_id', Number(e.target.value))}>
                <option value={0}>انتخاب ارز</option>
                {currencies.map((c) => (
                  <option key={c.id} value={c.id}>
                    {c.name}
                  </option>
                ))}
              </select>
            </Field>
          </div>
          <Field label="یادداشت">
            <textarea rows={2} value={form.notes} placeholder="یادداشتها را وارد کنید (اختیاری)" className={inputClass} onChange={(e) => set('notes', e.target.value)} />
          </Field>
        </section>

        <section className={sectionClass}>
          <div className="flex items-center justify-between gap-4">
            <SectionTitle title="هزینههای اضافی" hint="افزودن هزینههای حمل، بیمه و غیره" />
            <button
              type="button"
              onClick={() => set('additional_costs', [...form.additional_costs, emptyCost()])}
              className="rounded-xl bg-blue-600 px-4 py-2 text-sm font-semibold text-white hover:bg-blue-700"
            >
              + افزودن هزینه اضافی
            </button>
          </div>
          {form.additional_costs.length === 0 ? (
            <p className="text-sm text-gray-500 dark:text-gray-400">هیچ هزینه اضافی اضافه نشده است</p>
          ) : (
            form.additional_costs.map((cost, n) => {
              const change = (key: 'name' | 'amount', value: string) =>
                set(
                  'additional_costs',
                  form.additional_costs.map((c, i) => (i === n ? { ...c, [key]: value } : c)),
                );
              return (
                <div key={n} data-cost={n + 1} className="grid grid-cols-[1fr_1fr_auto] items-end gap-3">
                  <SmallField label="نام هزینه">
                    <input value={cost.name} placeholder="مثال: حمل و نقل" className={smallInput} onChange={(e) => change('name', e.target.value)} />
                  </SmallField>
                  <SmallField label="مبلغ">
                    <input type="number" step="0.01" dir="ltr" value={cost.amount} className={smallInput} onChange={(e) => change('amount', e.target.value)} />
                  </SmallField>
                  <button
                    type="button"
                    onClick={() => set('additional_costs', form.additional_costs.filter((_, i) => i !== n))}
                    className="rounded-lg bg-red-500 px-3 py-2 text-sm text-white hover:bg-red-600"
                  >
                    حذف
                  </button>
                </div>
              );
            })
          )}
        </section>

        <PurchaseLines
          lines={form.items}
          products={props.products}
          units={props.units}
          total={total}
          onAdd={() => set('items', [...form.items, emptyLine()])}
          onChange={(n, line) => set('items', form.items.map((l, i) => (i === n ? line : l)))}
          onRemove={(n) => set('items', form.items.filter((_, i) => i !== n))}
        />

        {!editing && (
          <section className={sectionClass}>
            <SectionTitle title="پرداخت اولیه (اختیاری)" />
            <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
              <SmallField label="مبلغ پرداخت">
                <input type="number" step="0.01" dir="ltr" value={payment.amount} className={smallInput} onChange={(e) => setPayment('amount')(e.target.value)} />
              </SmallField>
              <SmallField label="ارز">
                <select
                  value={payment.currency}
                  className={smallInput}
                  onChange={(e) => onPayment(withPaymentCurrency(payment, currencies.find((c) => c.name === e.target.value), e.target.value))}
                >
                  <option value="">انتخاب ارز</option>
                  {currencies.map((c) => (
                    <option key={c.id} value={c.name}>
                      {c.name}
                    </option>
                  ))}
                </select>
              </SmallField>
              <div>
                <span className="mb-1 block text-xs font-medium text-gray-600 dark:text-gray-300">
                  حساب <span className="text-gray-400">اختیاری</span>
                </span>
                <PurchaseAccountSelect
                  accounts={accounts}
                  currencies={currencies}
                  currency={payment.currency}
                  value={payment.account_id}
                  placeholder="انتخاب حساب"
                  className={smallInput}
                  onChange={setPayment('account_id')}
                />
              </div>
              <SmallField label="نرخ">
                <input type="number" step="0.01" dir="ltr" value={payment.rate} className={smallInput} onChange={(e) => setPayment('rate')(e.target.value)} />
              </SmallField>
              <SmallField label="تاریخ پرداخت">
                <DatePicker size="small" value={payment.date} onChange={setPayment('date')} />
              </SmallField>
              <SmallField label="یادداشت">
                <input value={payment.notes} className={smallInput} onChange={(e) => setPayment('notes')(e.target.value)} />
              </SmallField>
            </div>
            {parseFloat(payment.amount) > 0 && (
              <p data-payment-total className="text-sm font-semibold text-gray-700 dark:text-gray-200">
                مجموع: <span dir="ltr">{payment.total}</span> افغانی
              </p>
            )}
          </section>
        )}

        <div {...keepClearMark} className="flex justify-end gap-3">
          <CancelButton label="لغو" onClick={props.onClose} />
          <BusyButton busy={busy} label="ذخیره" icon={<Save size={18} />} gradient="from-purple-600 to-blue-600" />
        </div>
      </form>
    </PurchaseDialogFrame>
  );
}
