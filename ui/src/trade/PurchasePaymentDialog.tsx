// A payment for one purchase, from the purchases page: the purchase's figures, the account's
// balance in the chosen currency and a warning when it falls short (the command decides).
import { useEffect, useState, type FormEvent } from 'react';
import { Plus } from 'lucide-react';
import { getAccountBalanceByCurrency, type Account, type Currency } from '../commands/money';
import type { Purchase } from '../commands/types';
import DatePicker from '../kit/components/DatePicker';
import { formatNumber } from '../kit/format';
import { BusyButton, CancelButton, Field, inputClass } from '../kit/formParts';
import { keepClearMark } from '../kit/components/keepClear';
import PurchaseAccountSelect from './PurchaseAccountSelect';
import PurchaseDialogFrame from './PurchaseDialogFrame';
import { afghani } from './purchaseFigures';
import { withPaymentCurrency, withPaymentField, type PaymentForm } from './purchaseForm';

interface PurchasePaymentDialogProps {
  purchase: Purchase;
  supplierName: string;
  paid: number;
  form: PaymentForm;
  currencies: Currency[];
  accounts: Account[];
  busy: boolean;
  onForm: (form: PaymentForm) => void;
  onSave: () => void;
  onClose: () => void;
}

/** The chosen account's balance in the chosen currency; none until both are chosen. */
function useAccountBalance(accountId: string, currencyName: string, currencies: Currency[]): number | null {
  const [balance, setBalance] = useState<number | null>(null);
  const currencyId = currencies.find((c) => c.name === currencyName)?.id;
  useEffect(() => {
    setBalance(null);
    if (!accountId || currencyId === undefined) return;
    let current = true;
    getAccountBalanceByCurrency(parseInt(accountId, 10), currencyId)
      .then((value) => current && setBalance(value))
      .catch((err) => console.error('Error loading account balance:', err));
    return () => {
      current = false;
    };
  }, [accountId, currencyId]);
  return balance;
}

export default function PurchasePaymentDialog({ purchase, supplierName, paid, form, currencies, accounts, busy, onForm, onSave, onClose }: PurchasePaymentDialogProps) {
  const balance = useAccountBalance(form.account_id, form.currency, currencies);
  const set = (key: keyof PaymentForm) => (value: string) => onForm(withPaymentField(form, key, value));
  const amount = parseFloat(form.amount);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSave();
  };

  return (
    <PurchaseDialogFrame title={`افزودن پرداخت - ${supplierName}`} width="max-w-xl" onClose={onClose}>
      <div className="mb-5 space-y-1 rounded-2xl bg-purple-50 p-4 text-sm text-gray-800 dark:bg-purple-900/20 dark:text-gray-200">
        <p>
          مبلغ کل خریداری: <span className="font-bold">{afghani(purchase.total_amount)}</span>
        </p>
        <p>
          پرداخت شده: <span className="font-bold text-green-600">{afghani(paid)}</span>
        </p>
        <p>
          باقیمانده: <span className="font-bold text-red-600">{afghani(purchase.total_amount - paid)}</span>
        </p>
      </div>
      <form onSubmit={submit} className="space-y-4">
        <Field label="مبلغ پرداخت" required>
          <input type="number" step="0.01" dir="ltr" value={form.amount} placeholder="مقدار را وارد کنید" className={inputClass} onChange={(e) => set('amount')(e.target.value)} />
        </Field>
        <Field label="ارز" required>
          <select
            value={form.currency}
            className={inputClass}
            onChange={(e) => onForm(withPaymentCurrency(form, currencies.find((c) => c.name === e.target.value), e.target.value))}
          >
            <option value="">انتخاب ارز</option>
            {currencies.map((c) => (
              <option key={c.id} value={c.name}>
                {c.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="حساب">
          <PurchaseAccountSelect
            accounts={accounts}
            currencies={currencies}
            currency={form.currency}
            value={form.account_id}
            placeholder="انتخاب حساب (اختیاری)"
            noneText="هیچ حسابی با این ارز یافت نشد"
            className={inputClass}
            onChange={set('account_id')}
          />
          {form.account_id && balance !== null && (
            <div data-balance className="mt-2 space-y-1 text-sm">
              <p className="text-gray-700 dark:text-gray-200">
                موجودی حساب: <span dir="ltr">{formatNumber(balance)}</span> {form.currency}
              </p>
              {amount > 0 && (
                <p className="text-gray-700 dark:text-gray-200">
                  موجودی پس از پرداخت: <span dir="ltr">{formatNumber(balance - amount)}</span> {form.currency}
                </p>
              )}
              {amount > 0 && balance < amount && <p className="font-semibold text-amber-600">⚠️ موجودی کافی نیست</p>}
            </div>
          )}
        </Field>
        <Field label="نرخ" required>
          <input type="number" step="0.01" dir="ltr" value={form.rate} placeholder="نرخ را وارد کنید" className={inputClass} onChange={(e) => set('rate')(e.target.value)} />
        </Field>
        <Field label="مجموع">
          <input readOnly dir="ltr" value={form.total} className={`${inputClass} bg-gray-100 dark:bg-gray-800`} />
        </Field>
        <Field label="تاریخ پرداخت" required>
          <DatePicker value={form.date} required onChange={set('date')} />
        </Field>
        <Field label="یادداشت">
          <input value={form.notes} className={inputClass} onChange={(e) => set('notes')(e.target.value)} />
        </Field>
        <div {...keepClearMark} className="flex justify-end gap-3 pt-2">
          <CancelButton label="لغو" onClick={onClose} />
          <BusyButton busy={busy} label="افزودن پرداخت" busyLabel="ذخیره" icon={<Plus size={18} />} gradient="from-purple-600 to-blue-600" />
        </div>
      </form>
    </PurchaseDialogFrame>
  );
}
