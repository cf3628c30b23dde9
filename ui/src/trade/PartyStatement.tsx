// The statement of one customer or supplier: totals, its documents with their lines and payments,
// and a print of the whole of it.
import { Fragment, useEffect, useState, type ReactNode } from 'react';
import toast from 'react-hot-toast';
import { ArrowRight, ChevronDown, ChevronLeft, Printer } from 'lucide-react';
import { formatNumber } from '../kit/format';
import { formatPersianDate } from '../kit/dates';
import { pageBackground } from '../kit/formParts';
import Spinner from '../kit/components/Spinner';
import type { Doc, PartyKind } from './partyKinds';
import { documentFigures, owes, partyTotals } from './partyTotals';
import { loadStatement, type DocExtras, type Statement } from './statementLoad';

// Only while the statement is shown: the print holds the print-only block alone.
const printCss = `
@media print {
  @page { margin: 1cm; }
  html, body { background: #fff !important; color: #000 !important; }
  .statement-page { background: #fff !important; padding: 0 !important; min-height: 0 !important; }
  * { -webkit-print-color-adjust: exact !important; print-color-adjust: exact !important; }
  .statement-screen { display: none !important; }
  .statement-print { display: block !important; }
  .statement-print .statement-doc { break-inside: avoid; page-break-inside: avoid; }
}
`;

const n = formatNumber;

function SmallTable({ title, head, rows }: { title: string; head: string[]; rows: ReactNode[][] }) {
  if (rows.length === 0) return null;
  return (
    <div className="mt-3">
      <p className="mb-1 text-sm font-bold text-gray-700 dark:text-gray-200">{title}</p>
      <table className="w-full border border-gray-200 text-right text-sm dark:border-gray-700">
        {head.length > 0 && (
          <thead className="bg-gray-50 dark:bg-gray-700">
            <tr>
              {head.map((h) => (
                <th key={h} className="px-3 py-1 font-semibold">
                  {h}
                </th>
              ))}
            </tr>
          </thead>
        )}
        <tbody>
          {rows.map((cells, i) => (
            <tr key={i} className="border-t border-gray-100 dark:border-gray-700">
              {cells.map((c, j) => (
                <td key={j} className="px-3 py-1">
                  {c}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

/** A document's items, service items, additional costs and payments, each when there are any. */
function DocumentDetails({ kind, statement, extras }: { kind: PartyKind; statement: Statement; extras: DocExtras | undefined }) {
  const productName = (id: number) => statement.products.find((p) => p.id === id)?.name ?? '-';
  const unitName = (id: number) => statement.units.find((u) => u.id === id)?.name ?? '-';
  const detail = extras?.detail;
  return (
    <div>
      <SmallTable
        title={kind.texts.statementItems}
        head={['محصول', 'واحد', 'مقدار', 'قیمت واحد', 'جمع']}
        rows={(detail?.items ?? []).map((i) => [productName(i.product_id), unitName(i.unit_id), n(i.amount), n(i.per_price), n(i.total)])}
      />
      <SmallTable
        title="خدمات"
        head={['نام', 'مقدار', 'قیمت واحد', 'جمع']}
        rows={(detail?.serviceItems ?? []).map((s) => [s.name, n(s.quantity), n(s.price), n(s.total)])}
      />
      <SmallTable title="هزینههای اضافی" head={[]} rows={(extras?.costs ?? []).map((c) => [c.name, `${n(c.amount)} افغانی`])} />
      <SmallTable title="پرداختها" head={[]} rows={(extras?.payments ?? []).map((p) => [p.statementLine, formatPersianDate(p.date)])} />
    </div>
  );
}

interface PartyStatementProps {
  kind: PartyKind;
  partyId: number;
  onBack: () => void;
}

export default function PartyStatement({ kind, partyId, onBack }: PartyStatementProps) {
  const t = kind.texts;
  const [statement, setStatement] = useState<Statement | null>(null);
  const [loading, setLoading] = useState(true);
  const [failed, setFailed] = useState(false);
  const [open, setOpen] = useState<Set<number>>(new Set());

  useEffect(() => {
    let current = true;
    setLoading(true);
    setFailed(false);
    loadStatement(kind, partyId)
      .then((s) => {
        if (!current) return;
        setStatement(s);
        setFailed(s.partner === null);
      })
      .catch((err) => {
        if (!current) return;
        console.error('Error loading statement:', err);
        toast.error('خطا در بارگذاری اطلاعات');
        setFailed(true);
      })
      .finally(() => current && setLoading(false));
    return () => {
      current = false;
    };
  }, [kind, partyId]);

  if (loading) {
    return (
      <div dir="rtl" className={`${pageBackground} items-center justify-center gap-4`}>
        <Spinner />
        <p className="text-gray-600 dark:text-gray-300">در حال بارگذاری...</p>
      </div>
    );
  }
  const partner = statement?.partner;
  if (failed || !statement || !partner) {
    return (
      <div dir="rtl" className={`${pageBackground} items-center justify-center gap-4`}>
        <p className="text-xl font-bold text-gray-700 dark:text-gray-200">{t.notFound}</p>
        <button type="button" onClick={onBack} className="rounded-xl bg-purple-600 px-6 py-3 font-semibold text-white shadow">
          بازگشت
        </button>
      </div>
    );
  }

  const paidOf = (doc: Doc) => documentFigures(doc.total_amount, (statement.extras.get(doc.id)?.payments ?? []).map((p) => p.paid));
  const totals = partyTotals([partner.id], statement.docs, (d) => paidOf(d).paid).get(partner.id)!;
  const remainingClass = (value: number, bold = false) => (owes(value) ? `text-red-600 dark:text-red-400 ${bold ? 'font-bold' : ''}` : 'text-green-600 dark:text-green-400');
  const toggle = (id: number) =>
    setOpen((old) => {
      const next = new Set(old);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const summary = [
    { label: t.docsTotal, value: totals.total, colour: 'text-gray-900 dark:text-white' },
    { label: 'مجموع پرداخت شده', value: totals.paid, colour: 'text-green-600 dark:text-green-400' },
    { label: 'مجموع باقیمانده', value: totals.remaining, colour: remainingClass(totals.remaining) },
  ];

  return (
    <div dir="rtl" className={`statement-page ${pageBackground}`}>
      <style>{printCss}</style>
      <div className="statement-screen mx-auto w-full max-w-6xl flex-1 space-y-6">
        <div className="flex items-center justify-between gap-4">
          <div className="flex min-w-0 items-center gap-4">
            <button type="button" aria-label="بازگشت" title="بازگشت" onClick={onBack} className="rounded-2xl bg-white p-3 text-purple-700 shadow dark:bg-gray-800 dark:text-purple-300">
              <ArrowRight size={22} />
            </button>
            <div className="min-w-0">
              <h1 className="text-2xl font-black text-gray-900 dark:text-white">{t.statementTitle}</h1>
              <p className="text-gray-600 dark:text-gray-300">{partner.full_name}</p>
            </div>
          </div>
          <button type="button" onClick={() => window.print()} className="flex items-center gap-2 rounded-xl bg-gradient-to-r from-purple-600 to-blue-600 px-6 py-3 font-semibold text-white shadow">
            <Printer size={18} />
            چاپ
          </button>
        </div>

        <div className="flex items-center gap-4 rounded-3xl bg-white p-6 shadow dark:bg-gray-800">
          <span className={`flex h-16 w-16 items-center justify-center rounded-full bg-gradient-to-br text-2xl font-bold text-white ${kind.statementAvatar}`}>
            {partner.full_name.charAt(0)}
          </span>
          <div className="min-w-0">
            <p className="text-xl font-bold text-gray-900 dark:text-white">{partner.full_name}</p>
            {partner.phone && (
              <p dir="ltr" className="text-right text-gray-600 dark:text-gray-300">
                {partner.phone}
              </p>
            )}
            {partner.address && (
              <p className="text-sm text-gray-500 dark:text-gray-400">
                <span className="font-semibold">آدرس</span> {partner.address}
              </p>
            )}
          </div>
        </div>

        <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
          {summary.map((s) => (
            <div key={s.label} data-summary={s.label} className="rounded-3xl bg-white p-6 text-center shadow dark:bg-gray-800">
              <p className="text-sm text-gray-500 dark:text-gray-400">{s.label}</p>
              <p className={`text-2xl font-black ${s.colour}`}>{n(s.value)}</p>
              <p className="text-xs text-gray-400">افغانی</p>
            </div>
          ))}
        </div>

        <div className="rounded-3xl bg-white p-6 shadow dark:bg-gray-800">
          <h2 className="text-xl font-bold text-gray-900 dark:text-white">{t.statementDocs}</h2>
          <p className="mb-4 text-sm text-gray-500 dark:text-gray-400">{`${statement.docs.length} ${t.statementDoc}`}</p>
          {statement.docs.length === 0 ? (
            <p className="py-10 text-center text-gray-500 dark:text-gray-400">{t.noDocs}</p>
          ) : (
            <table className="w-full text-right text-sm">
              <thead className="border-b border-gray-200 dark:border-gray-700">
                <tr>
                  <th className="w-10" />
                  <th className="px-3 py-2">{t.statementDocNumber}</th>
                  <th className="px-3 py-2">تاریخ</th>
                  <th className="px-3 py-2">مبلغ کل</th>
                  <th className="px-3 py-2">پرداخت شده</th>
                  <th className="px-3 py-2">باقیمانده</th>
                </tr>
              </thead>
              <tbody>
                {statement.docs.map((doc) => {
                  const { paid, remaining } = paidOf(doc);
                  const expanded = open.has(doc.id);
                  return (
                    <Fragment key={doc.id}>
                      <tr data-doc-row={doc.id} className="border-b border-gray-100 dark:border-gray-700">
                        <td>
                          <button type="button" title="جزئیات" onClick={() => toggle(doc.id)} className="rounded-lg p-1 text-purple-600 hover:bg-purple-50 dark:hover:bg-gray-700">
                            {expanded ? <ChevronDown size={18} /> : <ChevronLeft size={18} />}
                          </button>
                        </td>
                        <td className="px-3 py-2">{`#${doc.id}`}</td>
                        <td className="px-3 py-2">{formatPersianDate(doc.date)}</td>
                        <td className="px-3 py-2">{n(doc.total_amount)}</td>
                        <td className="px-3 py-2 text-green-600 dark:text-green-400">{n(paid)}</td>
                        <td data-remaining className={`px-3 py-2 ${remainingClass(remaining, true)}`}>
                          {n(remaining)}
                        </td>
                      </tr>
                      {expanded && (
                        <tr>
                          <td colSpan={6} className="bg-gray-50/60 px-6 py-3 dark:bg-gray-900/40">
                            <DocumentDetails kind={kind} statement={statement} extras={statement.extras.get(doc.id)} />
                          </td>
                        </tr>
                      )}
                    </Fragment>
                  );
                })}
              </tbody>
            </table>
          )}
        </div>
      </div>

      <div className="statement-print hidden bg-white text-black">
        <h1 className="mb-2 text-xl font-bold">{`${t.statementTitle}: ${partner.full_name}`}</h1>
        <p className="mb-4 text-sm">{`شماره تماس: ${partner.phone || '-'} | آدرس: ${partner.address || '-'}`}</p>
        <div className="mb-4 flex gap-6 text-sm">
          {summary.map((s) => (
            <p key={s.label}>
              <b>{s.label}:</b> {`${n(s.value)} افغانی`}
            </p>
          ))}
        </div>
        {statement.docs.map((doc) => {
          const { paid, remaining } = paidOf(doc);
          const labelled: [string, string][] = [
            [t.statementDocNumber, `#${doc.id}`],
            ['تاریخ', formatPersianDate(doc.date)],
            ['مبلغ کل', n(doc.total_amount)],
            ['پرداخت شده', n(paid)],
            ['باقیمانده', n(remaining)],
          ];
          return (
            <div key={doc.id} className="statement-doc mb-3 rounded border border-gray-400 p-3">
              <div className="flex flex-wrap gap-4 text-sm">
                {labelled.map(([label, value]) => (
                  <span key={label}>
                    <b>{label}:</b> {value}
                  </span>
                ))}
              </div>
              <DocumentDetails kind={kind} statement={statement} extras={statement.extras.get(doc.id)} />
            </div>
          );
        })}
      </div>
    </div>
  );
}
