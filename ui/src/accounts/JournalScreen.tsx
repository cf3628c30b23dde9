import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import toast from 'react-hot-toast';
import { BookOpen, Filter, FileText, LayoutGrid, List, Plus, TrendingDown, TrendingUp } from 'lucide-react';
import { ensureDatabase } from '../kit/tableSetup';
import { initJournalEntriesTable, initJournalEntryLinesTable } from '../commands/tables';
import {
  createJournalEntry,
  getAccounts,
  getCurrencies,
  getJournalEntries,
  getJournalEntry,
  updateJournalEntry,
  type Account,
  type Currency,
  type JournalEntry,
  type JournalEntryLine,
  type JournalLineInput,
} from '../commands/money';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import DatePicker from '../kit/components/DatePicker';
import Footer from '../kit/components/Footer';
import Spinner from '../kit/components/Spinner';
import { formatPersianDate, todayStoredDate } from '../kit/dates';
import { formatNumber } from '../kit/format';
import { inputClass, pageBackground } from '../kit/formParts';
import { runAction } from '../kit/runAction';
import JournalEntryCard from './JournalEntryCard';
import JournalEntryForm from './JournalEntryForm';
import JournalEntryView from './JournalEntryView';
import { EntryButtons, ReferenceBadge } from './JournalBits';
import { editable, filterEntries, isBalanced, lineTotals, pageSlice, pageWithin, sortEntries, type JournalFilter, type LineTotals, type ReferenceFilter } from './journalList';
import { accountsMatching, amountTextsOf, checkJournalForm, emptyJournalForm, journalFormOf, newLine, withoutIndex, type AmountTexts, type JournalFormData } from './journalLines';
import { referenceLabel, translations as t } from './journalTexts';

const noTotals: LineTotals = { debits: 0, credits: 0, lines: 0 };

async function entryTotals(id: number): Promise<LineTotals> {
  try {
    const [, lines] = await getJournalEntry(id);
    return lineTotals(lines);
  } catch {
    return noTotals;
  }
}

const noFilter: JournalFilter = { search: '', from: '', to: '', type: 'all' };

/** The journal: every entry with search, filters, sorting and paging, and the dialogs to read, write and copy entries. */
export default function JournalScreen({ onBack }: { onBack: () => void }) {
  const [entries, setEntries] = useState<JournalEntry[]>([]);
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [currencies, setCurrencies] = useState<Currency[]>([]);
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useState(10);
  const [filter, setFilter] = useState<JournalFilter>(noFilter);
  const [viewMode, setViewMode] = useState<'card' | 'table'>('card');
  const [sort, setSort] = useState({ column: 'entry_date', order: 'desc' as 'asc' | 'desc' });
  const [filtersOpen, setFiltersOpen] = useState(false);
  // A date filter holding a text that is no date filters nothing, yet it is there to be cleared;
  // clearing starts both date fields afresh, such a text included.
  const [refusing, setRefusing] = useState({ from: false, to: false });
  const [clearings, setClearings] = useState(0);
  const [loading, setLoading] = useState(false);
  const [formOpen, setFormOpen] = useState(false);
  const [editingEntry, setEditingEntry] = useState<JournalEntry | null>(null);
  const [viewed, setViewed] = useState<[JournalEntry, JournalEntryLine[]] | null>(null);
  const [formData, setFormData] = useState<JournalFormData>(() => emptyJournalForm());
  const [inputValues, setInputValues] = useState<AmountTexts[]>([]);
  const [accountSearchQueries, setAccountSearchQueries] = useState<string[]>([]);

  const loadLists = useCallback(
    () =>
      runAction({
        work: async () => {
          await ensureDatabase();
          for (const init of [initJournalEntriesTable, initJournalEntryLinesTable]) {
            await init().catch((err: unknown) => console.error('Table initialization:', err));
          }
          const [held, money] = await Promise.all([getAccounts(), getCurrencies()]);
          setAccounts(held);
          setCurrencies(money);
        },
        failure: t.loadFailed,
        logAs: 'Error loading accounts and currencies:',
      }),
    [],
  );

  // Each entry's totals are asked for once per load, whether its card or the page's sums ask first.
  const asked = useRef(new Map<number, Promise<LineTotals>>());

  const loadEntries = useCallback(async () => {
    setLoading(true);
    try {
      await ensureDatabase();
      const { items } = await getJournalEntries(1, 10000);
      asked.current = new Map();
      setEntries(items);
    } catch (err) {
      console.error('Error loading journal entries:', err);
    } finally {
      setLoading(false);
    }
  }, []);

  const reload = useCallback(() => Promise.all([loadLists(), loadEntries()]), [loadLists, loadEntries]);

  useEffect(() => {
    void reload();
  }, [reload]);

  const shown = useMemo(() => sortEntries(filterEntries(entries, filter), sort), [entries, filter, sort]);
  const total = shown.length;
  useEffect(() => {
    setPage((p) => pageWithin(p, total, perPage));
  }, [total, perPage]);
  const pageEntries = useMemo(() => pageSlice(shown, page, perPage), [shown, page, perPage]);

  const [known, setKnown] = useState<Map<number, LineTotals>>(() => new Map());
  const getEntryTotals = useCallback((id: number) => {
    let found = asked.current.get(id);
    if (!found) {
      found = entryTotals(id).then((sums) => {
        setKnown((m) => new Map(m).set(id, sums));
        return sums;
      });
      asked.current.set(id, found);
    }
    return found;
    // A new load gives a new function, so that the shown cards ask again.
  }, [entries]);
  useEffect(() => {
    for (const e of pageEntries) void getEntryTotals(e.id);
  }, [pageEntries, getEntryTotals]);
  const pageSums = pageEntries.reduce(
    (sum, e) => {
      const one = known.get(e.id) ?? noTotals;
      return { debits: sum.debits + one.debits, credits: sum.credits + one.credits };
    },
    { debits: 0, credits: 0 },
  );

  // A change of search or filter starts again on page 1.
  const refilter = (over: Partial<JournalFilter>) => {
    setFilter((f) => ({ ...f, ...over }));
    setPage(1);
  };

  const resetForm = () => {
    setFormOpen(false);
    setEditingEntry(null);
    setFormData(emptyJournalForm());
    setInputValues([]);
    setAccountSearchQueries([]);
  };
  const fillForm = (data: JournalFormData) => {
    setFormData(data);
    setInputValues(data.lines.map(amountTextsOf));
    setAccountSearchQueries(data.lines.map(() => ''));
    setFormOpen(true);
  };

  const view = (entry: JournalEntry) =>
    runAction({
      work: async () => setViewed(await getJournalEntry(entry.id)),
      failure: t.detailFailed,
      logAs: 'Error loading entry:',
    });
  const edit = (entry: JournalEntry) =>
    runAction({
      work: async () => {
        const [found, lines] = await getJournalEntry(entry.id);
        setEditingEntry(found);
        fillForm(journalFormOf(found, lines));
      },
      failure: t.editLoadFailed,
      logAs: 'Error loading entry for edit:',
    });
  const copy = (entry: JournalEntry) =>
    runAction({
      work: async () => {
        const [found, lines] = await getJournalEntry(entry.id);
        setEditingEntry(null);
        fillForm(journalFormOf(found, lines, todayStoredDate()));
      },
      success: t.copied,
      failure: t.copyFailed,
      logAs: 'Error copying entry:',
    });

  const updateLine = <K extends keyof JournalLineInput>(index: number, key: K, value: JournalLineInput[K]) =>
    setFormData((f) => ({ ...f, lines: f.lines.map((l, i) => (i === index ? { ...l, [key]: value } : l)) }));
  const addLine = () => {
    if (currencies.length === 0) {
      toast.error(t.noCurrency);
      return;
    }
    setFormData((f) => ({ ...f, lines: [...f.lines, newLine(currencies)] }));
    setInputValues((v) => [...v, { debit: '', credit: '' }]);
    setAccountSearchQueries((q) => [...q, '']);
  };
  const copyLine = (index: number) => {
    const line = formData.lines[index];
    setFormData((f) => ({ ...f, lines: [...f.lines, { ...line }] }));
    setInputValues((v) => [...v, amountTextsOf(line)]);
    setAccountSearchQueries((q) => [...q, '']);
  };
  const removeLine = (index: number) => {
    setFormData((f) => ({ ...f, lines: withoutIndex(f.lines, index) }));
    setInputValues((v) => withoutIndex(v, index));
    setAccountSearchQueries((q) => withoutIndex(q, index));
  };
  const totals = lineTotals(formData.lines);

  const handleSubmit = () =>
    runAction({
      problem: checkJournalForm(formData),
      busy: setLoading,
      work: () =>
        editingEntry
          ? updateJournalEntry(editingEntry.id, formData.lines)
          : createJournalEntry(formData.entry_date, formData.description || null, 'manual', null, formData.lines),
      success: editingEntry ? t.updated : t.created,
      failure: editingEntry ? t.updateFailed : t.createFailed,
      logAs: 'Error saving entry:',
      after: () => {
        resetForm();
        return reload();
      },
    });

  const accountName = (id: number) => accounts.find((a) => a.id === id)?.name ?? `ID: ${id}`;
  const currencyName = (id: number) => currencies.find((c) => c.id === id)?.name ?? `ID: ${id}`;

  const columns: DataTableColumn<JournalEntry>[] = [
    { key: 'entry_number', label: t.entryNumber, sortable: true, render: (e) => <span className="font-mono font-semibold">{e.entry_number}</span> },
    { key: 'entry_date', label: t.entryDate, sortable: true, render: (e) => formatPersianDate(e.entry_date) },
    { key: 'description', label: t.description, wraps: true, render: (e) => e.description || '-' },
    { key: 'reference_type', label: t.referenceType, render: (e) => (e.reference_type ? <ReferenceBadge label={referenceLabel(t, e.reference_type)} /> : '-') },
  ];

  const filtered = filter.from !== '' || filter.to !== '' || filter.type !== 'all' || refusing.from || refusing.to;
  const clearFilters = () => {
    refilter({ from: '', to: '', type: 'all' });
    setRefusing({ from: false, to: false });
    setClearings((n) => n + 1);
  };
  const last = Math.min(page * perPage, total);
  const stat = (label: string, value: number, icon: ReactNode, colour: string) => (
    <div className="flex items-center gap-4 rounded-3xl bg-white p-5 shadow-lg dark:bg-gray-800">
      <span className={`flex h-12 w-12 items-center justify-center rounded-2xl text-white ${colour}`}>{icon}</span>
      <div>
        <p className="text-sm text-gray-500 dark:text-gray-400">{label}</p>
        <p data-stat={label} className="text-2xl font-bold text-gray-900 dark:text-white">
          {formatNumber(value)}
        </p>
      </div>
    </div>
  );
  const modeButton = (mode: 'card' | 'table', label: string, icon: ReactNode) => (
    <button
      type="button"
      onClick={() => setViewMode(mode)}
      className={`flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-semibold ${
        viewMode === mode ? 'bg-purple-600 text-white shadow' : 'bg-white text-gray-700 hover:bg-gray-100 dark:bg-gray-800 dark:text-gray-200'
      }`}
    >
      {icon}
      {label}
    </button>
  );

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title={t.title}
          backLabel={t.back}
          onBack={onBack}
          actions={[{ label: t.newEntry, onClick: () => fillForm(emptyJournalForm()), variant: 'primary', icon: <Plus size={20} /> }]}
        />
        {/* The debit and credit figures sum the entries of the page shown. */}
        <div className="mb-6 grid grid-cols-1 gap-4 md:grid-cols-3">
          {stat(t.totalEntries, entries.length, <BookOpen size={24} />, 'bg-gradient-to-br from-purple-500 to-blue-500')}
          {stat(t.totalDebit, pageSums.debits, <TrendingUp size={24} />, 'bg-gradient-to-br from-green-500 to-emerald-500')}
          {stat(t.totalCredit, pageSums.credits, <TrendingDown size={24} />, 'bg-gradient-to-br from-red-500 to-pink-500')}
        </div>
        <div className="mb-4 flex flex-wrap items-center gap-3">
          <input
            value={filter.search}
            placeholder={t.search}
            className={`${inputClass} max-w-md flex-1`}
            onChange={(e) => refilter({ search: e.target.value })}
          />
          {modeButton('card', t.cards, <LayoutGrid size={16} />)}
          {modeButton('table', t.table, <List size={16} />)}
          <button
            type="button"
            onClick={() => setFiltersOpen((o) => !o)}
            className="flex items-center gap-2 rounded-xl bg-white px-4 py-2 text-sm font-semibold text-gray-700 shadow-sm hover:bg-gray-100 dark:bg-gray-800 dark:text-gray-200"
          >
            <Filter size={16} />
            {t.filter}
          </button>
        </div>
        {filtersOpen && (
          <div className="mb-4 grid grid-cols-1 gap-4 rounded-3xl bg-white p-5 shadow-lg md:grid-cols-4 dark:bg-gray-800">
            <label className="text-sm text-gray-700 dark:text-gray-300">
              {t.fromDate}
              <DatePicker
                key={`from-${clearings}`}
                value={filter.from}
                placeholder={t.fromDate}
                onChange={(from) => refilter({ from })}
                onRefusal={(from) => setRefusing((r) => ({ ...r, from }))}
              />
            </label>
            <label className="text-sm text-gray-700 dark:text-gray-300">
              {t.toDate}
              <DatePicker
                key={`to-${clearings}`}
                value={filter.to}
                placeholder={t.toDate}
                onChange={(to) => refilter({ to })}
                onRefusal={(to) => setRefusing((r) => ({ ...r, to }))}
              />
            </label>
            <label className="text-sm text-gray-700 dark:text-gray-300">
              {t.referenceType}
              <select value={filter.type} className={inputClass} onChange={(e) => refilter({ type: e.target.value as ReferenceFilter })}>
                <option value="all">{t.all}</option>
                <option value="manual">{t.manual}</option>
                <option value="sale">{t.sale}</option>
                <option value="purchase">{t.purchase}</option>
              </select>
            </label>
            {filtered && (
              <button
                type="button"
                onClick={clearFilters}
                className="self-end rounded-xl bg-gray-100 px-4 py-3 text-sm font-semibold text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200"
              >
                {t.clearFilters}
              </button>
            )}
          </div>
        )}
        {pageEntries.length === 0 ? (
          loading ? (
            <Spinner className="my-16" />
          ) : (
            <div className="my-16 text-center text-gray-500 dark:text-gray-400">
              <FileText size={48} className="mx-auto mb-4 opacity-50" />
              <p className="text-lg font-semibold">{t.noEntries}</p>
            </div>
          )
        ) : viewMode === 'card' ? (
          <>
            <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
              {pageEntries.map((e) => (
                <JournalEntryCard
                  key={e.id}
                  entry={e}
                  accounts={accounts}
                  currencies={currencies}
                  onView={(x) => void view(x)}
                  onEdit={(x) => void edit(x)}
                  onCopy={(x) => void copy(x)}
                  getEntryTotals={getEntryTotals}
                />
              ))}
            </div>
            {total > perPage && (
              <div className="mt-6 flex flex-wrap items-center justify-between gap-3 text-sm text-gray-600 dark:text-gray-300">
                <span>
                  {t.showing}
                  {(page - 1) * perPage + 1}
                  {t.to}
                  {last}
                  {t.of}
                  {total}
                </span>
                <div className="flex items-center gap-2">
                  <select
                    value={perPage}
                    className="rounded-lg border border-gray-200 bg-white px-2 py-1 dark:border-gray-600 dark:bg-gray-800"
                    onChange={(e) => {
                      setPerPage(Number(e.target.value));
                      setPage(1);
                    }}
                  >
                    {[5, 10, 20, 50].map((n) => (
                      <option key={n} value={n}>
                        {n}
                      </option>
                    ))}
                  </select>
                  <button type="button" disabled={page <= 1} onClick={() => setPage(page - 1)} className="rounded-lg bg-white px-3 py-1.5 shadow-sm disabled:opacity-40 dark:bg-gray-800">
                    {t.previous}
                  </button>
                  <button type="button" disabled={last >= total} onClick={() => setPage(page + 1)} className="rounded-lg bg-white px-3 py-1.5 shadow-sm disabled:opacity-40 dark:bg-gray-800">
                    {t.next}
                  </button>
                </div>
              </div>
            )}
          </>
        ) : (
          <DataTable
            data={pageEntries}
            columns={columns}
            loading={loading}
            total={total}
            page={page}
            perPage={perPage}
            sortBy={sort.column}
            sortOrder={sort.order}
            onSort={(column, order) => setSort({ column, order })}
            onPageChange={setPage}
            onPerPageChange={(n) => {
              setPerPage(n);
              setPage(1);
            }}
            actions={(e) => <EntryButtons t={t} onView={() => void view(e)} onEdit={editable(e) ? () => void edit(e) : undefined} onCopy={() => void copy(e)} />}
          />
        )}
      </div>
      <Footer />
      {formOpen && (
        <JournalEntryForm
          formData={formData}
          setFormData={setFormData}
          inputValues={inputValues}
          setInputValues={setInputValues}
          accounts={accounts}
          currencies={currencies}
          accountSearchQueries={accountSearchQueries}
          setAccountSearchQueries={setAccountSearchQueries}
          getFilteredAccounts={(i) => accountsMatching(accounts, accountSearchQueries[i] ?? '')}
          updateLine={updateLine}
          addLine={addLine}
          removeLine={removeLine}
          copyLine={copyLine}
          calculateTotalDebits={() => totals.debits}
          calculateTotalCredits={() => totals.credits}
          validateJournalEntry={() => isBalanced(totals.debits, totals.credits)}
          handleSubmit={() => void handleSubmit()}
          loading={loading}
          editingEntry={editingEntry}
          onClose={resetForm}
          translations={t}
        />
      )}
      {viewed && (
        <JournalEntryView
          entry={viewed[0]}
          lines={viewed[1]}
          accounts={accounts}
          currencies={currencies}
          getAccountName={accountName}
          getCurrencyName={currencyName}
          formatPersianDate={formatPersianDate}
          onClose={() => setViewed(null)}
          onEdit={
            editable(viewed[0])
              ? () => {
                  const [entry] = viewed;
                  setViewed(null);
                  void edit(entry);
                }
              : undefined
          }
          onPrint={() => window.print()}
          translations={t}
        />
      )}
    </div>
  );
}
