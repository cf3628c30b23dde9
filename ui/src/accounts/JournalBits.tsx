// Small pieces the journal's card, view and table share.
import { CheckCircle2, XCircle } from 'lucide-react';
import { formatNumber } from '../kit/format';
import type { JournalTexts } from './journalTexts';
import { isBalanced } from './journalList';

/** A green check titled "متعادل", or a red cross titled "نامتعادل". */
export function BalanceMark({ debits, credits, t }: { debits: number; credits: number; t: JournalTexts }) {
  return isBalanced(debits, credits) ? (
    <span title={t.balanced} data-balanced="yes" className="text-green-600 dark:text-green-400">
      <CheckCircle2 size={20} />
    </span>
  ) : (
    <span title={t.unbalanced} data-balanced="no" className="text-red-600 dark:text-red-400">
      <XCircle size={20} />
    </span>
  );
}

export function ReferenceBadge({ label }: { label: string }) {
  return <span className="rounded-full bg-blue-100 px-3 py-1 text-xs font-semibold text-blue-700 dark:bg-blue-900/40 dark:text-blue-300">{label}</span>;
}

/** An amount above 0 with English grouping, "-" otherwise. */
export const amountCell = (value: number) => (value > 0 ? formatNumber(value) : '-');

const small = 'rounded-lg px-3 py-1.5 text-sm font-semibold text-white';

/** The view, edit and copy buttons of a card or a table row; edit only where it is given. */
export function EntryButtons({ t, onView, onEdit, onCopy }: { t: JournalTexts; onView: () => void; onEdit?: () => void; onCopy: () => void }) {
  return (
    <div className="flex gap-2" onClick={(e) => e.stopPropagation()}>
      <button type="button" onClick={onView} className={`${small} bg-purple-500 hover:bg-purple-600`}>
        {t.view}
      </button>
      {onEdit && (
        <button type="button" onClick={onEdit} className={`${small} bg-blue-500 hover:bg-blue-600`}>
          {t.edit}
        </button>
      )}
      <button type="button" onClick={onCopy} className={`${small} bg-green-500 hover:bg-green-600`}>
        {t.copy}
      </button>
    </div>
  );
}
