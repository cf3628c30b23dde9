import { useCallback, useEffect, useState } from 'react';
import { Edit, ExternalLink, Plus, Scale, Trash2, Wallet } from 'lucide-react';
import { getAccounts, getCurrencies, type Account, type Currency } from '../commands/money';
import type { Party } from '../commands/types';
import PageHeader, { type PageHeaderAction } from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import NameText from '../kit/components/NameText';
import CardGrid from '../kit/components/CardGrid';
import ViewModeToggle from '../kit/components/ViewModeToggle';
import Footer from '../kit/components/Footer';
import { Field, inputClass, pageBackground } from '../kit/formParts';
import { faDate } from '../kit/faDate';
import { readViewMode, writeViewMode, type ViewMode } from '../kit/pagination';
import { runAction } from '../kit/runAction';
import { DeleteConfirm, SearchBox } from '../kit/pageParts';
import { FormModal, LetterTile, RowButtons } from './catalogueParts';
import { usePagedQuery } from '../kit/usePagedQuery';
import { ensureDatabase } from '../kit/tableSetup';
import { listPaidOf, type Doc, type PartyKind, type Payment } from './partyKinds';
import { owes, partyTotals, zeroTotals, type Totals } from './partyTotals';
import PartyBalanceDialog, { type Balance } from './PartyBalanceDialog';
import PartyPaymentForm from './PartyPaymentForm';
import { emptyPartyForm as emptyForm, partyFormProblem, type PartyForm } from './partyForm';
import { useCrudPage } from '../kit/useCrudPage';
import { Amount, Ltr } from '../kit/components/Ltr';

export interface PartyPageProps {
  kind: PartyKind;
  onBack: () => void;
  onNavigateToBalancePage?: () => void;
  onNavigateToDetail?: (id: number) => void;
}

const remainingClass = (remaining: number) => (owes(remaining) ? 'text-red-600 dark:text-red-400' : 'text-green-600 dark:text-green-400');

/** The customers or the suppliers, with their trade totals, a balance dialog and payments. */
export default function PartyPage({ kind, onBack, onNavigateToBalancePage, onNavigateToDetail }: PartyPageProps) {
  const t = kind.texts;
  const [items, setItems] = useState<Party[]>([]);
  const [total, setTotal] = useState(0);
  const [totals, setTotals] = useState<Map<number, Totals>>(new Map());
  const [viewMode, setViewMode] = useState<ViewMode>(() => readViewMode(kind.viewModeKey));
  const [loading, setLoading] = useState(false);
  const [balance, setBalance] = useState<Balance | null>(null);
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [currencies, setCurrencies] = useState<Currency[]>([]);
  const [paymentFor, setPaymentFor] = useState<{ doc: Doc; paid: number } | null>(null);
  const { query, setSearch, listProps } = usePagedQuery('created_at');

  const readTotals = useCallback(
    async (parties: Party[]) => {
      const ids = parties.map((p) => p.id);
      const docs = (await kind.readDocs()).filter((d) => ids.includes(d.partyId));
      const paid = new Map<number, number>();
      await Promise.all(docs.map(async (d) => paid.set(d.id, await listPaidOf(kind, d))));
      return partyTotals(ids, docs, (d) => paid.get(d.id) ?? 0);
    },
    [kind],
  );

  const load = useCallback(
    () =>
      runAction({
        busy: setLoading,
        work: async () => {
          await ensureDatabase();
          await kind.prepare();
          const list = await kind.list(query.page, query.perPage, query.search, query.sortBy, query.sortOrder);
          setItems(list.items);
          setTotal(list.total);
          setTotals(await readTotals(list.items));
        },
        failure: t.listFailed,
        logAs: 'Error loading data:',
      }),
    [kind, query, readTotals, t.listFailed],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const { formOpen, editing, form, setForm, openForm, closeForm, save, deleteId, askDelete, cancelDelete, confirmDelete } = useCrudPage<Party, PartyForm>({
    emptyForm: () => emptyForm,
    formOf: (p) => ({ full_name: p.full_name, phone: p.phone, address: p.address, email: p.email ?? '', notes: p.notes ?? '' }),
    check: partyFormProblem,
    create: (f) => kind.create(f.full_name, f.phone, f.address, f.email || null, f.notes || null),
    update: (p, f) => kind.update(p.id, f.full_name, f.phone, f.address, f.email || null, f.notes || null),
    remove: kind.remove,
    texts: {
      created: t.created,
      updated: t.updated,
      createFailed: t.createFailed,
      updateFailed: t.updateFailed,
      deleted: t.deleted,
      deleteFailed: t.deleteFailed,
      saveLog: 'Error saving:',
      deleteLog: 'Error deleting:',
    },
    busy: setLoading,
    reload: load,
  });

  const loadBalance = (party: Party) =>
    runAction({
      busy: setLoading,
      work: async () => {
        const [docs, accountList, currencyList] = await Promise.all([
          kind.readDocs(),
          getAccounts(),
          kind.page === 'supplier' ? getCurrencies() : Promise.resolve([] as Currency[]),
        ]);
        const own = docs.filter((d) => d.partyId === party.id);
        setAccounts(accountList.filter((a) => a.is_active));
        setCurrencies(currencyList);
        const payments = new Map<number, Payment[]>();
        await Promise.all(
          own.map(async (d) => {
            try {
              payments.set(d.id, await kind.readPayments(d.id));
            } catch (err) {
              console.error('Error loading payments:', err);
              payments.set(d.id, []);
            }
          }),
        );
        // A dialog closed meanwhile stays closed.
        setBalance((open) => (open && open.party.id === party.id ? { party, docs: own, payments } : open));
      },
      failure: 'خطا در بارگذاری اطلاعات بیلانس',
      logAs: 'Error loading balance:',
    });

  const openBalance = (party: Party) => {
    setBalance({ party, docs: [], payments: new Map() });
    void loadBalance(party);
  };

  const afterPaymentChange = async () => {
    if (balance) await loadBalance(balance.party);
    await load();
  };

  const deletePayment = (payment: Payment) =>
    runAction({
      work: () => kind.deletePayment(payment.id),
      success: 'پرداخت با موفقیت حذف شد',
      failure: 'خطا در حذف پرداخت',
      logAs: 'Error deleting payment:',
      after: afterPaymentChange,
    });

  const changeViewMode = (mode: ViewMode) => {
    setViewMode(mode);
    writeViewMode(kind.viewModeKey, mode);
  };
  const set = (key: keyof PartyForm) => (value: string) => setForm((f) => ({ ...f, [key]: value }));

  const figures = (p: Party) => totals.get(p.id) ?? zeroTotals;
  // "شماره تماس" and "ایمیل" are not sortable: the list commands do not sort by them.
  const columns: DataTableColumn<Party>[] = [
    {
      key: 'full_name',
      label: 'نام کامل',
      sortable: true,
      render: (p) => (
        <span className="flex items-center gap-3">
          <LetterTile name={p.full_name} gradient={kind.avatar} />
          <NameText text={p.full_name} className="font-bold" />
        </span>
      ),
    },
    { key: 'phone', label: 'شماره تماس', render: (p) => <Ltr>{p.phone}</Ltr> },
    {
      key: 'address',
      label: 'آدرس',
      minor: true,
      render: (p) => (
        <span title={p.address} className="block max-w-xs truncate">
          {p.address}
        </span>
      ),
    },
    // Below 1280 px the e-mail gives way, so that the three totals stand whole beside the actions.
    { key: 'email', label: 'ایمیل', minor: 'xl', render: (p) => (p.email ? <NameText text={p.email} ltr className="text-right" /> : '-') },
    { key: 'docs_total', label: t.docsTotal, render: (p) => <Amount value={figures(p).total} unit="افغانی" /> },
    { key: 'paid_total', label: 'مجموع پرداخت شده', render: (p) => <Amount value={figures(p).paid} unit="افغانی" className="text-green-600 dark:text-green-400" /> },
    {
      key: 'remaining_total',
      label: 'مجموع باقیمانده',
      render: (p) => <Amount value={figures(p).remaining} unit="افغانی" className={`font-bold ${remainingClass(figures(p).remaining)}`} />,
    },
    { key: 'created_at', label: 'تاریخ ایجاد', sortable: true, minor: true, render: (p) => faDate(p.created_at) },
  ];

  const actions = (p: Party) => (
    <RowButtons
      buttons={[
        ...(onNavigateToDetail
          ? [{ title: t.detailTitle, icon: <ExternalLink size={16} />, colour: 'bg-indigo-500 hover:bg-indigo-600', onClick: () => onNavigateToDetail(p.id) }]
          : []),
        { title: 'مشاهده بیلانس', icon: <Wallet size={16} />, colour: 'bg-emerald-500 hover:bg-emerald-600', onClick: () => openBalance(p) },
        { title: 'ویرایش', icon: <Edit size={16} />, colour: 'bg-blue-500 hover:bg-blue-600', onClick: () => openForm(p) },
        { title: 'حذف', icon: <Trash2 size={16} />, colour: 'bg-red-500 hover:bg-red-600', onClick: () => askDelete(p.id) },
      ]}
    />
  );

  const card = (p: Party) => (
    <div data-party-card={p.full_name} className="flex h-full flex-col items-center gap-2 rounded-2xl bg-white p-4 text-center shadow dark:bg-gray-800">
      <LetterTile name={p.full_name} gradient={kind.avatar} size="h-16 w-16 text-2xl" />
      <p title={p.full_name} className="w-full truncate font-bold text-gray-900 dark:text-white">
        {p.full_name}
      </p>
      <p dir="ltr" className="text-sm text-gray-600 dark:text-gray-300">
        {p.phone}
      </p>
      <p title={p.address} className="w-full truncate text-xs text-gray-500 dark:text-gray-400">
        {p.address}
      </p>
      {totals.has(p.id) && (
        <p className={`text-sm font-bold ${remainingClass(figures(p).remaining)}`}>
          باقیمانده: <Amount value={figures(p).remaining} unit="افغانی" />
        </p>
      )}
      <div className="mt-auto pt-2">{actions(p)}</div>
    </div>
  );

  const headerActions: PageHeaderAction[] = [
    ...(onNavigateToBalancePage ? [{ label: t.balanceButton, onClick: onNavigateToBalancePage, variant: 'secondary' as const, icon: <Scale size={20} /> }] : []),
    { label: t.add, onClick: () => openForm(null), variant: 'primary', icon: <Plus size={20} /> },
  ];
  const list = { data: items, loading, total, ...listProps };

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader title={t.title} backLabel="بازگشت به داشبورد" onBack={onBack} actions={headerActions}>
          <ViewModeToggle viewMode={viewMode} onChange={changeViewMode} />
        </PageHeader>
        <SearchBox value={query.search} placeholder="جستجو بر اساس نام، شماره تماس یا ایمیل..." onChange={setSearch} />
        {viewMode === 'table' ? <DataTable {...list} columns={columns} actions={actions} /> : <CardGrid {...list} renderCard={card} />}
      </div>
      <Footer />
      {formOpen && (
        <FormModal title={editing ? 'ویرایش' : t.add} busy={loading} onSubmit={() => void save()} onClose={closeForm}>
          <Field label="نام کامل" required>
            <input required value={form.full_name} placeholder={t.namePlaceholder} className={inputClass} onChange={(e) => set('full_name')(e.target.value)} />
          </Field>
          <Field label="شماره تماس" required>
            <input required type="tel" dir="ltr" value={form.phone} placeholder="شماره تماس را وارد کنید" className={inputClass} onChange={(e) => set('phone')(e.target.value)} />
          </Field>
          <Field label="آدرس" required>
            <textarea required rows={3} value={form.address} placeholder="آدرس را وارد کنید" className={inputClass} onChange={(e) => set('address')(e.target.value)} />
          </Field>
          <Field label="ایمیل">
            <input type="email" dir="ltr" value={form.email} placeholder="ایمیل را وارد کنید (اختیاری)" className={inputClass} onChange={(e) => set('email')(e.target.value)} />
          </Field>
          <Field label="یادداشت">
            <textarea rows={4} value={form.notes} placeholder="یادداشتها را وارد کنید (اختیاری)" className={inputClass} onChange={(e) => set('notes')(e.target.value)} />
          </Field>
        </FormModal>
      )}
      {deleteId !== null && <DeleteConfirm message={t.deleteQuestion} busy={loading} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />}
      {balance && (
        <PartyBalanceDialog
          kind={kind}
          balance={balance}
          totals={totals.get(balance.party.id)}
          loading={loading}
          onAddPayment={(doc, paid) => setPaymentFor({ doc, paid })}
          onDeletePayment={(p) => void deletePayment(p)}
          onClose={() => setBalance(null)}
        />
      )}
      {balance && paymentFor && (
        <PartyPaymentForm
          kind={kind}
          doc={paymentFor.doc}
          partyName={balance.party.full_name}
          paid={paymentFor.paid}
          accounts={accounts}
          currencies={currencies}
          busy={loading}
          setBusy={setLoading}
          onSaved={() => {
            setPaymentFor(null);
            void afterPaymentChange();
          }}
          onClose={() => setPaymentFor(null)}
        />
      )}
    </div>
  );
}
