// The payment form of a party's balance dialog: a customer pays a sale in its currency; a supplier
// is paid for a purchase in a chosen currency at a rate.
import { useState } from 'react';
import type { Account, Currency } from '../commands/money';
import DatePicker from '../kit/components/DatePicker';
import { Field, inputClass } from '../kit/formParts';
import { todayStoredDate } from '../kit/dates';
import { runAction } from '../kit/runAction';
import { afghani, FormModal } from './catalogueParts';
import type { Doc, PartyKind } from './partyKinds';
import { createPurchasePayment } from '../commands/purchases';
import { createSalePayment } from '../commands/sales';
import { rateToSend, supplierPaymentTotal } from './partyTotals';
import ActiveAccountSelect from '../kit/components/ActiveAccountSelect';
import { Amount } from '../kit/components/Ltr';

interface PaymentFormProps {
  kind: PartyKind;
  doc: Doc;
  partyName: string;
  paid: number;
  accounts: Account[];
  currencies: Currency[];
  busy: boolean;
  setBusy: (busy: boolean) => void;
  onSaved: () => void;
  onClose: () => void;
}

interface Fields {
  amount: string;
  accountId: string;
  currency: string;
  rate: string;
  date: string;
  notes: string;
}

export default function PartyPaymentForm({ kind, doc, partyName, paid, accounts, currencies, busy, setBusy, onSaved, onClose }: PaymentFormProps) {
  const supplier = kind.page === 'supplier';
  const [f, setF] = useState<Fields>(() => ({
    amount: '',
    accountId: '',
    currency: supplier ? (currencies[0]?.name ?? '') : '',
    rate: '1',
    date: todayStoredDate(),
    notes: '',
  }));
  const set = (key: keyof Fields) => (value: string) => setF((old) => ({ ...old, [key]: value }));

  const submit = () => {
    const amount = parseFloat(f.amount);
    return runAction<unknown>({
      problem: !(amount > 0) ? 'مبلغ پرداخت باید بیشتر از صفر باشد' : supplier && !f.currency ? 'انتخاب ارز الزامی است' : null,
      busy: setBusy,
      work: () => {
        const accountId = f.accountId === '' ? null : Number(f.accountId);
        return supplier
          ? createPurchasePayment(doc.id, accountId, amount, f.currency, rateToSend(f.rate), f.date, f.notes || null)
          : createSalePayment(doc.id, accountId, doc.currency_id ?? null, doc.exchange_rate || 1, amount, f.date);
      },
      success: 'پرداخت با موفقیت ثبت شد',
      failure: 'خطا در ثبت پرداخت',
      logAs: 'Error creating payment:',
      after: onSaved,
    });
  };

  const accountChoice = (
    <Field label="حساب">
      <ActiveAccountSelect accounts={accounts} value={f.accountId} className={inputClass} onChange={set('accountId')} />
    </Field>
  );
  const amountField = (
    <Field label="مبلغ پرداخت">
      <input required type="number" step="0.01" dir="ltr" value={f.amount} placeholder="مبلغ" className={inputClass} onChange={(e) => set('amount')(e.target.value)} />
    </Field>
  );
  const dateField = (
    <Field label="تاریخ پرداخت">
      <DatePicker required value={f.date} placeholder="تاریخ را انتخاب کنید" onChange={set('date')} />
    </Field>
  );

  return (
    <FormModal
      title={supplier ? `افزودن پرداخت - ${partyName}` : `افزودن پرداخت - فروش #${doc.id}`}
      busy={busy}
      submitLabel="افزودن پرداخت"
      onSubmit={() => void submit()}
      onClose={onClose}
    >
      <div className="rounded-2xl bg-purple-50 p-4 text-sm dark:bg-gray-700">
        <p className="text-gray-600 dark:text-gray-300">{kind.texts.paymentSummary}</p>
        <p className="text-lg font-bold text-gray-900 dark:text-white">{afghani(doc.total_amount)}</p>
        <p className="text-green-700 dark:text-green-300">{`پرداخت شده: ${afghani(paid)}`}</p>
        <p className="text-red-600 dark:text-red-300">
          باقیمانده: <Amount value={doc.total_amount - paid} unit="افغانی" />
        </p>
      </div>
      {supplier ? (
        <>
          {accountChoice}
          <div className="grid grid-cols-2 gap-4">
            {amountField}
            <Field label="ارز">
              <select required value={f.currency} className={inputClass} onChange={(e) => set('currency')(e.target.value)}>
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
            <Field label="نرخ">
              <input required type="number" step="0.01" dir="ltr" value={f.rate} placeholder="نرخ" className={inputClass} onChange={(e) => set('rate')(e.target.value)} />
            </Field>
            <Field label="مجموع">
              <input readOnly dir="ltr" value={supplierPaymentTotal(f.amount, f.rate)} className={`${inputClass} bg-gray-100 dark:bg-gray-600`} />
            </Field>
          </div>
          {dateField}
          <Field label="یادداشت">
            <textarea rows={3} value={f.notes} placeholder="یادداشت (اختیاری)" className={inputClass} onChange={(e) => set('notes')(e.target.value)} />
          </Field>
        </>
      ) : (
        <>
          {amountField}
          {accountChoice}
          {dateField}
        </>
      )}
    </FormModal>
  );
}
