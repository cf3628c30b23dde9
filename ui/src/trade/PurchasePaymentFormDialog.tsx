// The supplier-balance page's dialog that records a purchase payment or edits one.
import type { Account, Currency } from '../commands/money';
import type { Party, Purchase } from '../commands/types';
import DatePicker from '../kit/components/DatePicker';
import { formatPersianDate } from '../kit/dates';
import { Field, inputClass, TextField } from '../kit/formParts';
import { FormDialog } from '../kit/pageParts';
import { nameById } from './purchaseFigures';
import { withPurchasePaymentField, type PurchasePaymentForm } from './purchasePaymentForm';
import ActiveAccountSelect from '../kit/components/ActiveAccountSelect';

interface PurchasePaymentFormDialogProps {
  editing: boolean;
  form: PurchasePaymentForm;
  purchases: Purchase[];
  suppliers: Party[];
  currencies: Currency[];
  accounts: Account[];
  busy: boolean;
  onForm: (form: PurchasePaymentForm) => void;
  onSave: () => void;
  onClose: () => void;
}

export default function PurchasePaymentFormDialog({ editing, form, purchases, suppliers, currencies, accounts, busy, onForm, onSave, onClose }: PurchasePaymentFormDialogProps) {
  const set = (key: keyof PurchasePaymentForm) => (value: string) => onForm(withPurchasePaymentField(form, key, value));
  return (
    <FormDialog title={editing ? 'ویرایش' : 'ثبت پرداخت جدید'} busy={busy} onSubmit={onSave} onClose={onClose}>
      <Field label="خریداری" required>
        <select required={!editing} disabled={editing} value={form.purchase_id} className={`${inputClass} disabled:opacity-60`} onChange={(e) => set('purchase_id')(e.target.value)}>
          <option value="">خریداری را انتخاب کنید</option>
          {purchases.map((p) => (
            <option key={p.id} value={p.id}>
              {`${nameById(suppliers, p.supplier_id, (s) => s.full_name)} - ${formatPersianDate(p.date)} - ${p.total_amount.toLocaleString()}`}
            </option>
          ))}
        </select>
      </Field>
      <Field label="حساب">
        <ActiveAccountSelect accounts={accounts} value={form.account_id} className={inputClass} onChange={set('account_id')} />
      </Field>
      <div className="grid grid-cols-2 gap-4">
        <TextField label="مقدار" starred required type="number" step="0.01" value={form.amount} placeholder="مقدار را وارد کنید" dir="ltr" onChange={set('amount')} />
        <Field label="ارز" required>
          <select required value={form.currency} className={inputClass} onChange={(e) => set('currency')(e.target.value)}>
            <option value="">انتخاب ارز</option>
            {currencies.map((c) => (
              <option key={c.id} value={c.name}>
                {c.name}
              </option>
            ))}
          </select>
        </Field>
      </div>
      <div className="grid grid-cols-2 gap-4">
        <TextField label="نرخ" starred required type="number" step="0.01" value={form.rate} placeholder="نرخ ارز" dir="ltr" onChange={set('rate')} />
        <TextField label="مجموع" readOnly value={form.total} dir="ltr" className="bg-gray-100 dark:bg-gray-800" onChange={() => undefined} />
      </div>
      <Field label="تاریخ" required>
        <DatePicker required value={form.date} placeholder="تاریخ را انتخاب کنید" onChange={set('date')} />
      </Field>
      <Field label="یادداشت">
        <textarea rows={3} value={form.notes} placeholder="یادداشت (اختیاری)" className={inputClass} onChange={(e) => set('notes')(e.target.value)} />
      </Field>
    </FormDialog>
  );
}
