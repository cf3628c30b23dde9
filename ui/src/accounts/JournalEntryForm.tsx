import type { Dispatch, SetStateAction } from 'react';
import { Copy, Plus, Trash2 } from 'lucide-react';
import type { Account, Currency, JournalEntry, JournalLineInput } from '../commands/money';
import DatePicker from '../kit/components/DatePicker';
import RateInput from '../kit/components/RateInput';
import { formatNumber } from '../kit/format';
import { Field, inputClass } from '../kit/formParts';
import ActionDialog from './ActionDialog';
import { acceptsAmount, amountOnBlur, type AmountTexts, type JournalFormData } from './journalLines';
import type { JournalTexts } from './journalTexts';

interface JournalEntryFormProps {
  formData: JournalFormData;
  setFormData: Dispatch<SetStateAction<JournalFormData>>;
  inputValues: AmountTexts[];
  setInputValues: Dispatch<SetStateAction<AmountTexts[]>>;
  accounts: Account[];
  currencies: Currency[];
  accountSearchQueries: string[];
  setAccountSearchQueries: Dispatch<SetStateAction<string[]>>;
  getFilteredAccounts: (index: number) => Account[];
  updateLine: <K extends keyof JournalLineInput>(index: number, key: K, value: JournalLineInput[K]) => void;
  addLine: () => void;
  removeLine: (index: number) => void;
  copyLine: (index: number) => void;
  calculateTotalDebits: () => number;
  calculateTotalCredits: () => number;
  validateJournalEntry: () => boolean;
  handleSubmit: () => void;
  loading: boolean;
  editingEntry: JournalEntry | null;
  onClose: () => void;
  translations: JournalTexts;
}

type Side = 'debit' | 'credit';
const amountKey = { debit: 'debit_amount', credit: 'credit_amount' } as const;

/** The dialog that writes a new entry or changes the lines of one. */
export default function JournalEntryForm(props: JournalEntryFormProps) {
  const { formData, setFormData, inputValues, setInputValues, currencies, accountSearchQueries, setAccountSearchQueries, translations: t } = props;
  const { getFilteredAccounts, updateLine, addLine, removeLine, copyLine, editingEntry } = props;
  const editing = editingEntry !== null;
  const debits = props.calculateTotalDebits();
  const credits = props.calculateTotalCredits();
  const balanced = props.validateJournalEntry();

  const typeAmount = (index: number, side: Side, text: string) => {
    if (!acceptsAmount(text)) return;
    setInputValues((all) => all.map((v, i) => (i === index ? { ...v, [side]: text } : v)));
  };
  const leaveAmount = (index: number, side: Side) => {
    const { amount, text } = amountOnBlur(inputValues[index]?.[side] ?? '', formData.lines[index][amountKey[side]]);
    updateLine(index, amountKey[side], amount);
    setInputValues((all) => all.map((v, i) => (i === index ? { ...v, [side]: text } : v)));
  };
  const search = (index: number, text: string) => setAccountSearchQueries((all) => all.map((q, i) => (i === index ? text : q)));

  return (
    <ActionDialog
      title={editing ? `${t.editTitle}${editingEntry.entry_number}` : t.createTitle}
      action={t.save}
      busy={props.loading}
      wide
      closeLabel={t.close}
      onSubmit={props.handleSubmit}
      onClose={props.onClose}
    >
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
        <Field label={t.entryDate} required>
          <DatePicker
            required
            disabled={editing}
            value={formData.entry_date}
            placeholder={t.datePlaceholder}
            onChange={(entry_date) => setFormData((f) => ({ ...f, entry_date }))}
          />
          {editing && <p className="mt-1 text-xs text-gray-500 dark:text-gray-400">{t.dateLocked}</p>}
        </Field>
        <Field label={t.description}>
          <input
            disabled={editing}
            value={formData.description}
            placeholder={t.descriptionPlaceholder}
            className={`${inputClass} disabled:opacity-50`}
            onChange={(e) => setFormData((f) => ({ ...f, description: e.target.value }))}
          />
          {editing && <p className="mt-1 text-xs text-gray-500 dark:text-gray-400">{t.descriptionLocked}</p>}
        </Field>
      </div>
      <div>
        <div className="mb-3 flex items-center justify-between">
          <span className="text-sm font-medium text-gray-700 dark:text-gray-300">
            {t.lines}
            <span className="mr-1 text-red-500">*</span>
          </span>
          <button type="button" onClick={addLine} className="flex items-center gap-1 rounded-lg bg-purple-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-purple-700">
            <Plus size={16} />
            {t.addLine}
          </button>
        </div>
        <div className="space-y-3">
          {formData.lines.map((line, index) => (
            <div key={index} data-line={index + 1} className="rounded-2xl border border-gray-200 p-4 dark:border-gray-700">
              <div className="grid grid-cols-1 gap-3 md:grid-cols-6">
                <div className="md:col-span-2">
                  <Field label={t.account} required>
                    <input
                      value={accountSearchQueries[index] ?? ''}
                      placeholder={t.accountSearch}
                      className={`${inputClass} mb-2 py-2`}
                      onChange={(e) => search(index, e.target.value)}
                    />
                    <select
                      value={line.account_id}
                      className={`${inputClass} py-2`}
                      onChange={(e) => updateLine(index, 'account_id', Number(e.target.value))}
                    >
                      <option value={0}>{t.chooseAccount}</option>
                      {getFilteredAccounts(index).map((a) => (
                        <option key={a.id} value={a.id}>
                          {a.account_code ? `${a.name} (${a.account_code})` : a.name}
                        </option>
                      ))}
                    </select>
                  </Field>
                </div>
                <Field label={t.currency} required>
                  <select value={line.currency_id} className={`${inputClass} py-2`} onChange={(e) => updateLine(index, 'currency_id', Number(e.target.value))}>
                    {currencies.map((c) => (
                      <option key={c.id} value={c.id}>
                        {c.name}
                      </option>
                    ))}
                  </select>
                </Field>
                {(['debit', 'credit'] as const).map((side) => (
                  <Field key={side} label={t[side]}>
                    <input
                      dir="ltr"
                      inputMode="decimal"
                      name={`${side}-${index + 1}`}
                      value={inputValues[index]?.[side] ?? ''}
                      placeholder="0"
                      className={`${inputClass} py-2`}
                      onChange={(e) => typeAmount(index, side, e.target.value)}
                      onBlur={() => leaveAmount(index, side)}
                    />
                  </Field>
                ))}
                <Field label={t.exchangeRate}>
                  <RateInput
                    step="0.0001"
                    dir="ltr"
                    name={`rate-${index + 1}`}
                    value={line.exchange_rate}
                    className={`${inputClass} py-2`}
                    onChange={(rate) => updateLine(index, 'exchange_rate', rate)}
                  />
                </Field>
              </div>
              <div className="mt-3 flex flex-wrap items-end gap-3">
                <div className="min-w-[12rem] flex-1">
                  <Field label={t.lineDescription}>
                    <input
                      value={line.description ?? ''}
                      placeholder={t.lineDescriptionPlaceholder}
                      className={`${inputClass} py-2`}
                      onChange={(e) => updateLine(index, 'description', e.target.value === '' ? null : e.target.value)}
                    />
                  </Field>
                </div>
                <button type="button" onClick={() => copyLine(index)} className="flex items-center gap-1 rounded-lg bg-blue-500 px-3 py-2 text-sm font-semibold text-white hover:bg-blue-600">
                  <Copy size={16} />
                  {t.copyLine}
                </button>
                <button type="button" onClick={() => removeLine(index)} className="flex items-center gap-1 rounded-lg bg-red-500 px-3 py-2 text-sm font-semibold text-white hover:bg-red-600">
                  <Trash2 size={16} />
                  {t.removeLine}
                </button>
              </div>
            </div>
          ))}
        </div>
      </div>
      {formData.lines.length > 0 && (
        <div
          data-summary={balanced ? 'balanced' : 'unbalanced'}
          className={`rounded-2xl p-4 ${balanced ? 'bg-green-50 text-green-800 dark:bg-green-900/30 dark:text-green-300' : 'bg-red-50 text-red-800 dark:bg-red-900/30 dark:text-red-300'}`}
        >
          <p className="mb-2 font-bold">{balanced ? t.balanced : t.unbalanced}</p>
          <div className="flex flex-wrap gap-6 text-sm">
            <span>
              {t.totalDebit}: {formatNumber(debits)}
            </span>
            <span>
              {t.totalCredit}: {formatNumber(credits)}
            </span>
            <span>
              {t.difference} {formatNumber(Math.abs(debits - credits))}
            </span>
          </div>
        </div>
      )}
    </ActionDialog>
  );
}
