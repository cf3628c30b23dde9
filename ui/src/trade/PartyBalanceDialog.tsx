// A party's balance: its documents with what is paid and what remains, and their payments.
import { Plus, Trash2, X } from 'lucide-react';
import type { Party } from '../commands/types';
import Spinner from '../kit/components/Spinner';
import { afghani, Modal } from './catalogueParts';
import type { Doc, PartyKind, Payment } from './partyKinds';
import { documentFigures, owes, type Totals } from './partyTotals';
import { Amount } from '../kit/components/Ltr';

export interface Balance {
  party: Party;
  docs: Doc[];
  payments: Map<number, Payment[]>;
}

interface BalanceDialogProps {
  kind: PartyKind;
  balance: Balance;
  totals: Totals | undefined;
  loading: boolean;
  onAddPayment: (doc: Doc, paid: number) => void;
  onDeletePayment: (payment: Payment) => void;
  onClose: () => void;
}

const remainingClass = (remaining: number) => (owes(remaining) ? 'text-red-600 dark:text-red-400' : 'text-green-600 dark:text-green-400');

function Figure({ label, value, className = '' }: { label: string; value: number; className?: string }) {
  return (
    <div className="rounded-2xl bg-gray-50 p-4 text-center dark:bg-gray-700">
      <p className="text-sm text-gray-500 dark:text-gray-400">{label}</p>
      <p className={`text-lg font-bold ${className}`}>
        <Amount value={value} unit="افغانی" />
      </p>
    </div>
  );
}

export default function PartyBalanceDialog({ kind, balance, totals, loading, onAddPayment, onDeletePayment, onClose }: BalanceDialogProps) {
  const { party, docs, payments } = balance;
  const t = kind.texts;
  return (
    <Modal onClose={onClose} width="max-w-4xl">
      <div className="mb-6 flex items-start justify-between gap-4">
        <div className="min-w-0">
          <h2 className="text-2xl font-bold text-gray-900 dark:text-white">{`بیلانس - ${party.full_name}`}</h2>
          {kind.showPhoneInBalance && party.phone && <p className="text-sm text-gray-600 dark:text-gray-300">{`شماره تماس: ${party.phone}`}</p>}
          <p className="text-sm text-gray-500 dark:text-gray-400">{t.balanceSubtitle}</p>
        </div>
        <button type="button" title="بستن" onClick={onClose} className="rounded-full p-2 text-gray-500 hover:bg-gray-100 dark:hover:bg-gray-700">
          <X size={20} />
        </button>
      </div>
      {totals && (
        <div className="mb-6 grid grid-cols-3 gap-4">
          <Figure label={t.docsTotal} value={totals.total} />
          <Figure label="مجموع پرداخت شده" value={totals.paid} className="text-green-600 dark:text-green-400" />
          <Figure label="مجموع باقیمانده" value={totals.remaining} className={remainingClass(totals.remaining)} />
        </div>
      )}
      <h3 className="mb-3 text-lg font-bold text-gray-800 dark:text-gray-100">{t.docsHeading}</h3>
      {loading && docs.length === 0 ? (
        <Spinner />
      ) : docs.length === 0 ? (
        <p className="py-6 text-center text-gray-500 dark:text-gray-400">{t.noDocs}</p>
      ) : (
        <div className="space-y-4">
          {docs.map((doc) => {
            const list = payments.get(doc.id) ?? [];
            const { paid, remaining } = documentFigures(doc.total_amount, list.map((p) => p.paid));
            return (
              <div key={doc.id} data-doc={doc.id} className="rounded-2xl border border-gray-200 p-4 dark:border-gray-700">
                <div className="flex flex-wrap items-center justify-between gap-2">
                  <p className="min-w-0 font-bold text-gray-900 dark:text-white">{kind.docHeading(doc, party.full_name)}</p>
                  <button
                    type="button"
                    disabled={loading}
                    onClick={() => onAddPayment(doc, paid)}
                    className="flex items-center gap-1 rounded-xl bg-gradient-to-r from-green-600 to-teal-600 px-4 py-2 text-sm font-semibold text-white shadow disabled:opacity-60"
                  >
                    <Plus size={16} />
                    افزودن پرداخت
                  </button>
                </div>
                <div className="mt-2 grid grid-cols-3 gap-2 text-sm">
                  <p>
                    مبلغ کل: <span className="font-bold">{afghani(doc.total_amount)}</span>
                  </p>
                  <p>
                    پرداخت شده: <span className="font-bold text-green-600 dark:text-green-400">{afghani(paid)}</span>
                  </p>
                  <p>
                    باقیمانده: <span data-remaining className={`font-bold ${remainingClass(remaining)}`}>
                      <Amount value={remaining} unit="افغانی" />
                    </span>
                  </p>
                </div>
                {list.length > 0 && (
                  <div className="mt-3">
                    <p className="mb-1 text-sm font-bold text-gray-700 dark:text-gray-200">پرداختها:</p>
                    <ul className="space-y-1">
                      {list.map((p) => (
                        <li key={p.id} data-payment={p.id} className="flex items-center justify-between rounded-xl bg-gray-50 px-3 py-2 text-sm dark:bg-gray-700">
                          <span className="min-w-0">
                            <span className="block" dir="rtl">
                              {p.line}
                            </span>
                            <span className="block text-xs text-gray-500 dark:text-gray-400">{p.under}</span>
                          </span>
                          <button type="button" title="حذف پرداخت" onClick={() => onDeletePayment(p)} className="rounded-lg bg-red-500 p-1.5 text-white hover:bg-red-600">
                            <Trash2 size={14} />
                          </button>
                        </li>
                      ))}
                    </ul>
                  </div>
                )}
              </div>
            );
          })}
        </div>
      )}
    </Modal>
  );
}
