import { motion } from 'framer-motion';
import { Edit, Printer, X } from 'lucide-react';
import type { Account, Currency, JournalEntry, JournalEntryLine } from '../commands/money';
import { formatNumber } from '../kit/format';
import { amountCell, BalanceMark } from './JournalBits';
import { lineTotals } from './journalList';
import type { JournalTexts } from './journalTexts';
import NameText from '../kit/components/NameText';

interface JournalEntryViewProps {
  entry: JournalEntry;
  lines: JournalEntryLine[];
  accounts: Account[];
  currencies: Currency[];
  getAccountName: (id: number) => string;
  getCurrencyName: (id: number) => string;
  formatPersianDate: (date: string) => string;
  onClose: () => void;
  /** None for an entry that cannot be edited. */
  onEdit?: () => void;
  onPrint: () => void;
  translations: JournalTexts;
}

/** One entry with its lines, to read, print or start editing. */
export default function JournalEntryView({ entry, lines, getAccountName, getCurrencyName, formatPersianDate, onClose, onEdit, onPrint, translations: t }: JournalEntryViewProps) {
  const totals = lineTotals(lines);
  const cell = 'px-4 py-3';
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm" onClick={onClose}>
      <motion.div
        dir="rtl"
        initial={{ opacity: 0, scale: 0.95 }}
        animate={{ opacity: 1, scale: 1 }}
        onClick={(e) => e.stopPropagation()}
        className="max-h-[90vh] w-full max-w-5xl overflow-y-auto rounded-3xl bg-white p-8 shadow-2xl dark:bg-gray-800 dark:text-gray-100"
      >
        <div className="mb-6 flex flex-wrap items-start justify-between gap-4">
          <div>
            <div className="flex items-center gap-2">
              <h2 className="font-mono text-2xl font-bold text-gray-900 dark:text-white">{entry.entry_number}</h2>
              <BalanceMark debits={totals.debits} credits={totals.credits} t={t} />
            </div>
            <p className="mt-1 text-gray-600 dark:text-gray-300">
              {t.datePrefix}
              {formatPersianDate(entry.entry_date)}
            </p>
            {entry.description && (
              <p className="text-gray-600 dark:text-gray-300">
                {t.descriptionPrefix}
                {entry.description}
              </p>
            )}
          </div>
          <div className="flex gap-2">
            {onEdit && (
              <button type="button" onClick={onEdit} className="flex items-center gap-2 rounded-xl bg-blue-500 px-4 py-2 font-semibold text-white hover:bg-blue-600">
                <Edit size={16} />
                {t.edit}
              </button>
            )}
            <button type="button" onClick={onPrint} className="flex items-center gap-2 rounded-xl bg-gray-600 px-4 py-2 font-semibold text-white hover:bg-gray-700">
              <Printer size={16} />
              {t.print}
            </button>
            <button type="button" title={t.close} onClick={onClose} className="rounded-xl bg-gray-100 p-2 text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200">
              <X size={20} />
            </button>
          </div>
        </div>
        <div className="overflow-x-auto rounded-2xl border border-gray-200 dark:border-gray-700">
          <table className="w-full text-right text-sm">
            <thead className="bg-gray-50 text-gray-600 dark:bg-gray-900/40 dark:text-gray-300">
              <tr>
                {[t.account, t.currency, t.debit, t.credit, t.rate, t.baseAmount, t.description].map((h) => (
                  <th key={h} className={cell}>
                    {h}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody className="text-gray-800 dark:text-gray-200">
              {lines.map((l) => (
                <tr key={l.id} className="border-t border-gray-100 dark:border-gray-700">
                  <td className={cell}>
                    <NameText text={getAccountName(l.account_id)} />
                  </td>
                  <td className={cell}>{getCurrencyName(l.currency_id)}</td>
                  <td className={cell}>{amountCell(l.debit_amount)}</td>
                  <td className={cell}>{amountCell(l.credit_amount)}</td>
                  <td className={cell}>{l.exchange_rate}</td>
                  <td className={cell}>{formatNumber(l.base_amount)}</td>
                  <td className={cell}>
                    <NameText text={l.description || '-'} />
                  </td>
                </tr>
              ))}
            </tbody>
            <tfoot className="bg-gray-50 font-bold text-gray-900 dark:bg-gray-900/40 dark:text-white">
              <tr>
                <td className={cell} colSpan={2}>
                  {t.sum}
                </td>
                <td className={cell}>{formatNumber(totals.debits)}</td>
                <td className={cell}>{formatNumber(totals.credits)}</td>
                <td className={cell} colSpan={3} />
              </tr>
            </tfoot>
          </table>
        </div>
      </motion.div>
    </div>
  );
}
