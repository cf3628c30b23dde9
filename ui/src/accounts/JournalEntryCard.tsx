import { useEffect, useState } from 'react';
import type { Account, Currency, JournalEntry } from '../commands/money';
import { formatPersianDate } from '../kit/dates';
import { formatNumber } from '../kit/format';
import { BalanceMark, EntryButtons, ReferenceBadge } from './JournalBits';
import { editable, type LineTotals } from './journalList';
import { referenceLabel, translations as t } from './journalTexts';

interface JournalEntryCardProps {
  entry: JournalEntry;
  accounts: Account[];
  currencies: Currency[];
  onView: (entry: JournalEntry) => void;
  onEdit: (entry: JournalEntry) => void;
  onCopy: (entry: JournalEntry) => void;
  getEntryTotals: (id: number) => Promise<LineTotals>;
}

/** One entry of the card list; it asks for its own totals once shown. */
export default function JournalEntryCard({ entry, onView, onEdit, onCopy, getEntryTotals }: JournalEntryCardProps) {
  const [totals, setTotals] = useState<LineTotals | null>(null);

  useEffect(() => {
    let live = true;
    void getEntryTotals(entry.id).then((found) => live && setTotals(found));
    return () => {
      live = false;
    };
  }, [entry.id, getEntryTotals]);

  return (
    <div
      data-entry={entry.entry_number}
      onClick={() => onView(entry)}
      className="cursor-pointer rounded-3xl border border-gray-100 bg-white p-5 shadow-lg transition-shadow hover:shadow-xl dark:border-gray-700 dark:bg-gray-800"
    >
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0 flex-1">
          <div className="flex items-center gap-2">
            <h3 className="font-mono text-lg font-bold text-gray-900 dark:text-white">{entry.entry_number}</h3>
            {/* Balanced while the totals load. */}
            <BalanceMark debits={totals?.debits ?? 0} credits={totals?.credits ?? 0} t={t} />
          </div>
          <p className="text-sm text-gray-500 dark:text-gray-400">{formatPersianDate(entry.entry_date)}</p>
          {entry.description && (
            <p title={entry.description} className="mt-1 line-clamp-2 text-gray-700 dark:text-gray-300">
              {entry.description}
            </p>
          )}
          {totals ? (
            <div className="mt-2 flex flex-wrap gap-4 text-sm">
              <span className="text-green-700 dark:text-green-400">
                {t.debitPrefix}
                {formatNumber(totals.debits)}
              </span>
              <span className="text-red-700 dark:text-red-400">
                {t.creditPrefix}
                {formatNumber(totals.credits)}
              </span>
              <span className="text-gray-500 dark:text-gray-400">
                {totals.lines}
                {t.linesSuffix}
              </span>
            </div>
          ) : (
            <div className="mt-2 flex gap-4">
              <span className="h-4 w-24 rounded bg-gray-200 dark:bg-gray-700" />
              <span className="h-4 w-24 rounded bg-gray-200 dark:bg-gray-700" />
            </div>
          )}
        </div>
        <div className="flex flex-col items-end gap-2">
          {entry.reference_type && <ReferenceBadge label={referenceLabel(t, entry.reference_type)} />}
          <EntryButtons t={t} onView={() => onView(entry)} onEdit={editable(entry) ? () => onEdit(entry) : undefined} onCopy={() => onCopy(entry)} />
        </div>
      </div>
    </div>
  );
}
