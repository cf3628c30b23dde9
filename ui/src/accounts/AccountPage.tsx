import { useCallback, useEffect, useState } from 'react';
import { ArrowDownCircle, ArrowUpCircle, BookOpen, FolderTree, Plus, Wallet } from 'lucide-react';
import { ensureDatabase } from '../kit/tableSetup';
import { initAccountCurrencyBalancesTable, initAccountsTable, initAccountTransactionsTable, initStandardCoaCategories } from '../commands/tables';
import {
  createAccount,
  deleteAccount,
  depositAccount,
  getAccounts,
  getAccountTransactions,
  getAllAccountBalances,
  getCoaCategories,
  getCurrencies,
  updateAccount,
  withdrawAccount,
  type Account,
  type AccountCurrencyBalance,
  type AccountTransaction,
  type CoaCategory,
  type Currency,
} from '../commands/money';
import PageHeader from '../kit/components/PageHeader';
import Footer from '../kit/components/Footer';
import Spinner from '../kit/components/Spinner';
import NameText from '../kit/components/NameText';
import { pageBackground } from '../kit/formParts';
import { runAction } from '../kit/runAction';
import { DeleteConfirm, EditDeleteButtons } from '../kit/pageParts';
import AccountHistory, { balanceColour } from './AccountHistory';
import { AccountFormDialog, MoneyFormDialog } from './AccountDialogs';
import CoaCategoriesScreen from './CoaCategoriesScreen';
import JournalScreen from './JournalScreen';
import {
  accountCurrencyName,
  accountFormOf,
  accountValuesOf,
  checkMoneyForm,
  emptyAccountForm,
  formatMoney,
  moneyFailure,
  moneyValuesOf,
  newMoneyForm,
  type AccountForm,
  type MoneyForm,
  type MoneyMode,
} from './accountForm';
import { useCrudPage } from '../kit/useCrudPage';

// The account tables' initialisers, in order; the first failure skips the rest.
const initialisers = [initAccountsTable, initAccountTransactionsTable, initAccountCurrencyBalancesTable];

async function prepareAccountTables() {
  try {
    for (const init of initialisers) await init();
    // The standard chart is only seeded when it is missing; a failure changes nothing here.
    await initStandardCoaCategories().catch(() => undefined);
  } catch (err) {
    console.error('Table initialization:', err);
  }
}

type SubScreen = 'journal' | 'coa' | null;

/** The accounts with their balances, their forms, deposits and withdrawals, and the journal and chart-of-accounts screens. */
export default function AccountPage({ onBack }: { onBack: () => void }) {
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [currencies, setCurrencies] = useState<Currency[]>([]);
  const [categories, setCategories] = useState<CoaCategory[]>([]);
  const [selected, setSelected] = useState<Account | null>(null);
  const [transactions, setTransactions] = useState<AccountTransaction[]>([]);
  const [balances, setBalances] = useState<AccountCurrencyBalance[]>([]);
  const [busy, setBusy] = useState(false);
  const [moneyMode, setMoneyMode] = useState<MoneyMode | null>(null);
  const [moneyForm, setMoneyForm] = useState<MoneyForm>(() => newMoneyForm([]));
  const [screen, setScreen] = useState<SubScreen>(null);

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await ensureDatabase();
          await prepareAccountTables();
          const [held, money, chart] = await Promise.all([getAccounts(), getCurrencies(), getCoaCategories().catch(() => [] as CoaCategory[])]);
          setAccounts(held);
          setCurrencies(money);
          setCategories(chart);
        },
        failure: 'خطا در دریافت لیست حسابها',
        logAs: 'Error loading accounts:',
      }),
    [],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const {
    formOpen: accountFormOpen,
    editing,
    form: accountForm,
    setForm: setAccountForm,
    openForm: openAccountForm,
    closeForm: closeAccountForm,
    save: saveAccount,
    deleteId,
    askDelete,
    cancelDelete,
    confirmDelete,
  } = useCrudPage<Account, AccountForm>({
    emptyForm: emptyAccountForm,
    formOf: accountFormOf,
    check: (f) => (f.name.trim() === '' ? 'نام حساب الزامی است' : null),
    create: (f) => createAccount(...accountValuesOf(f)),
    update: (a, f) => {
      const [name, currencyId, categoryId, code, type, initial, notes] = accountValuesOf(f);
      return updateAccount(a.id, name, currencyId, categoryId, code, type, initial, f.is_active, notes);
    },
    remove: deleteAccount,
    texts: {
      created: 'حساب با موفقیت ثبت شد',
      updated: 'حساب با موفقیت بروزرسانی شد',
      createFailed: 'خطا در ثبت حساب',
      updateFailed: 'خطا در بروزرسانی حساب',
      deleted: 'حساب با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف حساب',
      saveLog: 'Error saving account:',
      deleteLog: 'Error deleting account:',
    },
    busy: setBusy,
    reload: load,
  });

  const choose = async (account: Account) => {
    setSelected(account);
    const [txs, held] = await Promise.allSettled([getAccountTransactions(account.id), getAllAccountBalances(account.id)]);
    if (txs.status === 'fulfilled') setTransactions(txs.value);
    else console.error('Error loading transactions:', txs.reason);
    setBalances(held.status === 'fulfilled' ? held.value : []);
  };

  const openMoneyForm = (account: Account, mode: MoneyMode) => {
    void choose(account);
    setMoneyMode(mode);
    setMoneyForm(newMoneyForm(currencies));
  };
  // Closing the money form also lets go of the chosen account.
  const closeMoneyForm = () => {
    setMoneyMode(null);
    setSelected(null);
  };

  const saveMoney = async () => {
    if (!selected || !moneyMode) return;
    const move = moneyMode === 'deposit' ? depositAccount : withdrawAccount;
    await runAction({
      problem: checkMoneyForm(moneyForm),
      busy: setBusy,
      work: () => move(selected.id, ...moneyValuesOf(moneyForm, moneyMode)),
      success: moneyMode === 'deposit' ? 'واریز با موفقیت انجام شد' : 'برداشت با موفقیت انجام شد',
      // A lack of balance is said as such, not as a general failure.
      failure: (err) => moneyFailure(err, moneyMode),
      logAs: 'Error moving money:',
      after: () => {
        closeMoneyForm();
        return load();
      },
    });
  };

  if (screen === 'journal') return <JournalScreen onBack={() => setScreen(null)} />;
  if (screen === 'coa')
    return (
      <CoaCategoriesScreen
        onBack={() => {
          setScreen(null);
          void load();
        }}
      />
    );

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="مدیریت حسابها"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[
            { label: 'دفتر روزنامه', onClick: () => setScreen('journal'), variant: 'secondary', icon: <BookOpen size={20} /> },
            { label: 'مدیریت دستهبندی حسابها (COA)', onClick: () => setScreen('coa'), variant: 'secondary', icon: <FolderTree size={20} /> },
            { label: 'ثبت حساب جدید', onClick: () => openAccountForm(null), variant: 'primary', icon: <Plus size={20} /> },
          ]}
        />
        <div className="grid grid-cols-1 gap-6 lg:grid-cols-2">
          <section className="rounded-3xl bg-white p-6 shadow-lg dark:bg-gray-800">
            <h2 className="mb-4 text-xl font-bold text-gray-900 dark:text-white">حسابها</h2>
            {accounts.length === 0 ? (
              busy ? (
                <Spinner className="my-12" />
              ) : (
                <p className="py-12 text-center text-gray-500 dark:text-gray-400">هیچ حسابی ثبت نشده است</p>
              )
            ) : (
              <div className="space-y-3">
                {accounts.map((a) => (
                  <div
                    key={a.id}
                    data-account={a.name}
                    onClick={() => void choose(a)}
                    className={`cursor-pointer rounded-2xl border-2 p-4 transition-colors ${
                      selected?.id === a.id ? 'border-purple-500 bg-purple-50 dark:bg-purple-900/20' : 'border-gray-100 hover:border-purple-200 dark:border-gray-700'
                    }`}
                  >
                    <div className="flex items-start justify-between gap-3">
                      <div className="flex min-w-0 items-center gap-3">
                        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl bg-gradient-to-br from-purple-500 to-blue-500 text-white">
                          <Wallet size={20} />
                        </span>
                        <div className="min-w-0">
                          <h3 className="font-bold text-gray-900 dark:text-white">
                            <NameText text={a.name} />
                          </h3>
                          <p className="text-xs text-gray-500 dark:text-gray-400">ارز: {accountCurrencyName(currencies, a.currency_id)}</p>
                          {a.account_code && <p className="text-xs text-gray-500 dark:text-gray-400">کد: {a.account_code}</p>}
                          {a.account_type && <p className="text-xs text-gray-500 dark:text-gray-400">نوع: {a.account_type}</p>}
                        </div>
                      </div>
                      <div onClick={(e) => e.stopPropagation()}>
                        <EditDeleteButtons onEdit={() => openAccountForm(a)} onDelete={() => askDelete(a.id)} />
                      </div>
                    </div>
                    <div className="mt-3 flex items-center justify-between gap-2">
                      <p className="text-sm text-gray-600 dark:text-gray-300">
                        موجودی فعلی: <span dir="ltr" data-balance-of={a.name} className={`font-bold ${balanceColour(a.current_balance)}`}>{formatMoney(a.current_balance)}</span>
                      </p>
                      <div className="flex gap-2" onClick={(e) => e.stopPropagation()}>
                        <button
                          type="button"
                          onClick={() => openMoneyForm(a, 'deposit')}
                          className="flex items-center gap-1 rounded-lg bg-green-500 px-3 py-1.5 text-sm font-semibold text-white hover:bg-green-600"
                        >
                          <ArrowDownCircle size={16} />
                          واریز
                        </button>
                        <button
                          type="button"
                          onClick={() => openMoneyForm(a, 'withdraw')}
                          className="flex items-center gap-1 rounded-lg bg-red-500 px-3 py-1.5 text-sm font-semibold text-white hover:bg-red-600"
                        >
                          <ArrowUpCircle size={16} />
                          برداشت
                        </button>
                      </div>
                    </div>
                  </div>
                ))}
              </div>
            )}
          </section>
          <AccountHistory account={selected} transactions={transactions} balances={balances} currencies={currencies} />
        </div>
      </div>
      <Footer />
      {accountFormOpen && (
        <AccountFormDialog
          editing={editing !== null}
          form={accountForm}
          currencies={currencies}
          categories={categories}
          busy={busy}
          onChange={setAccountForm}
          onSubmit={() => void saveAccount()}
          onClose={closeAccountForm}
        />
      )}
      {moneyMode && selected && (
        <MoneyFormDialog
          mode={moneyMode}
          accountName={selected.name}
          form={moneyForm}
          currencies={currencies}
          busy={busy}
          onChange={setMoneyForm}
          onSubmit={() => void saveMoney()}
          onClose={closeMoneyForm}
        />
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این حساب اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
    </div>
  );
}
