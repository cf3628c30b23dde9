// The accounts page's account form and money form.
import type { Dispatch, SetStateAction } from 'react';
import type { CoaCategory, Currency } from '../commands/money';
import DatePicker from '../kit/components/DatePicker';
import { Field, inputClass, TextField } from '../kit/formParts';
import { FormDialog } from '../kit/pageParts';
import ActionDialog from './ActionDialog';
import { accountTypes, withMoneyField, type AccountForm, type MoneyForm, type MoneyMode } from './accountForm';

interface AccountFormDialogProps {
  editing: boolean;
  form: AccountForm;
  currencies: Currency[];
  categories: CoaCategory[];
  busy: boolean;
  onChange: Dispatch<SetStateAction<AccountForm>>;
  onSubmit: () => void;
  onClose: () => void;
}

export function AccountFormDialog({ editing, form, currencies, categories, busy, onChange, onSubmit, onClose }: AccountFormDialogProps) {
  const set = (key: keyof AccountForm) => (value: string) => onChange((f) => ({ ...f, [key]: value }));
  return (
    <FormDialog title={editing ? 'ویرایش' : 'ثبت حساب جدید'} busy={busy} wide onSubmit={onSubmit} onClose={onClose}>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
        <TextField label="نام حساب" starred required value={form.name} placeholder="نام حساب را وارد کنید" onChange={set('name')} />
        <Field label="ارز">
          <select value={form.currency_id} className={inputClass} onChange={(e) => set('currency_id')(e.target.value)}>
            <option value="">انتخاب ارز (اختیاری)</option>
            {currencies.map((c) => (
              <option key={c.id} value={c.id}>
                {c.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="دسته COA">
          <select value={form.coa_category_id} className={inputClass} onChange={(e) => set('coa_category_id')(e.target.value)}>
            <option value="">انتخاب دسته (اختیاری)</option>
            {categories.map((c) => (
              <option key={c.id} value={c.id}>
                {c.code} - {c.name}
              </option>
            ))}
          </select>
        </Field>
        <TextField label="کد حساب" value={form.account_code} placeholder="کد حساب (اختیاری)" onChange={set('account_code')} />
        <Field label="نوع حساب">
          <select value={form.account_type} className={inputClass} onChange={(e) => set('account_type')(e.target.value)}>
            <option value="">انتخاب نوع (اختیاری)</option>
            {accountTypes.map(([type, label]) => (
              <option key={type} value={type}>
                {label}
              </option>
            ))}
          </select>
        </Field>
        <TextField label="موجودی اولیه" type="number" step="0.01" dir="ltr" value={form.initial_balance} placeholder="0" onChange={set('initial_balance')} />
      </div>
      {/* Shown on an edit only: a new account is always active. */}
      {editing && (
        <label className="flex items-center gap-3 text-gray-700 dark:text-gray-300">
          <input type="checkbox" checked={form.is_active} className="h-5 w-5 accent-purple-600" onChange={(e) => onChange((f) => ({ ...f, is_active: e.target.checked }))} />
          حساب فعال
        </label>
      )}
      <Field label="یادداشت">
        <textarea rows={3} value={form.notes} placeholder="یادداشت (اختیاری)" className={inputClass} onChange={(e) => set('notes')(e.target.value)} />
      </Field>
    </FormDialog>
  );
}

interface MoneyFormDialogProps {
  mode: MoneyMode;
  accountName: string;
  form: MoneyForm;
  currencies: Currency[];
  busy: boolean;
  onChange: Dispatch<SetStateAction<MoneyForm>>;
  onSubmit: () => void;
  onClose: () => void;
}

export function MoneyFormDialog({ mode, accountName, form, currencies, busy, onChange, onSubmit, onClose }: MoneyFormDialogProps) {
  const set =
    <K extends keyof MoneyForm>(key: K) =>
    (value: MoneyForm[K]) =>
      onChange((f) => withMoneyField(f, key, value));
  const label = mode === 'deposit' ? 'واریز' : 'برداشت';
  return (
    <ActionDialog title={`${label} - ${accountName}`} action={label} busy={busy} onSubmit={onSubmit} onClose={onClose}>
      {/* Only a withdrawal can take the whole balance. */}
      {mode === 'withdraw' && (
        <label className="flex items-center gap-3 text-gray-700 dark:text-gray-300">
          <input type="checkbox" checked={form.is_full} className="h-5 w-5 accent-purple-600" onChange={(e) => set('is_full')(e.target.checked)} />
          برداشت/واریز کامل
        </label>
      )}
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
        <Field label="ارز" required>
          <select required value={form.currency} className={inputClass} onChange={(e) => set('currency')(e.target.value)}>
            <option value="">ارز را انتخاب کنید</option>
            {currencies.map((c) => (
              <option key={c.id} value={c.name}>
                {c.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="مقدار" required={!form.is_full}>
          <input
            type="number"
            step="any"
            dir="ltr"
            required={!form.is_full}
            disabled={form.is_full}
            value={form.amount}
            placeholder="مقدار را وارد کنید"
            className={`${inputClass} disabled:opacity-50`}
            onChange={(e) => set('amount')(e.target.value)}
          />
        </Field>
        <TextField label="نرخ" starred required type="number" step="any" dir="ltr" value={form.rate} placeholder="نرخ ارز" onChange={set('rate')} />
        <TextField label="مجموع" readOnly dir="ltr" value={form.is_full ? 'محاسبه میشود' : form.total} onChange={() => undefined} />
        <Field label="تاریخ" required>
          <DatePicker required value={form.date} placeholder="تاریخ را انتخاب کنید" onChange={set('date')} />
        </Field>
      </div>
      <Field label="یادداشت">
        <textarea rows={2} value={form.notes} placeholder="یادداشت (اختیاری)" className={inputClass} onChange={(e) => set('notes')(e.target.value)} />
      </Field>
    </ActionDialog>
  );
}
