import { useCallback, useEffect, useState } from 'react';
import { Plus, Tags } from 'lucide-react';
import { initExpensesTable, initExpenseTypesTable } from '../commands/tables';
import {
  createExpense,
  createExpenseType,
  deleteExpense,
  deleteExpenseType,
  getExpenses,
  getExpenseTypes,
  updateExpense,
  updateExpenseType,
  type Expense,
  type ExpenseType,
} from '../commands/expenses';
import { getAccounts, getCurrencies, type Account, type Currency } from '../commands/money';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import DatePicker from '../kit/components/DatePicker';
import Footer from '../kit/components/Footer';
import { Field, inputClass, pageBackground, TextField } from '../kit/formParts';
import { formatNumber } from '../kit/format';
import { formatPersianDate } from '../kit/dates';
import { runAction } from '../kit/runAction';
import { DeleteConfirm, EditDeleteButtons, FormDialog, SearchBox } from '../kit/pageParts';
import { usePagedQuery } from '../kit/usePagedQuery';
import { prepareTable } from '../kit/tableSetup';
import { ExpenseTypeForm, ExpenseTypeList } from './ExpenseTypeDialogs';
import {
  checkExpenseForm,
  emptyExpenseForm,
  expenseFormOf,
  expenseValuesOf,
  failureText,
  withCurrencyRate,
  withField,
  type ExpenseForm,
} from './expenseForm';
import ActiveAccountSelect from '../kit/components/ActiveAccountSelect';
import { useCrudPage } from '../kit/useCrudPage';
import NameText from '../kit/components/NameText';
import { Amount } from '../kit/components/Ltr';

interface ExpensePageProps {
  onBack: () => void;
}

async function prepareExpenseTables() {
  await prepareTable(initExpenseTypesTable);
  await prepareTable(initExpensesTable);
}

/** The expenses, a page at a time, with the dialogs to record, edit and delete them and to keep their types. */
export default function ExpensePage({ onBack }: ExpensePageProps) {
  const [rows, setRows] = useState<Expense[]>([]);
  const [total, setTotal] = useState(0);
  const [types, setTypes] = useState<ExpenseType[]>([]);
  const [currencies, setCurrencies] = useState<Currency[]>([]);
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [busy, setBusy] = useState(false);
  const [typeListOpen, setTypeListOpen] = useState(false);
  const [typeFormOpen, setTypeFormOpen] = useState(false);
  const [typeName, setTypeName] = useState('');
  const [editingType, setEditingType] = useState<ExpenseType | null>(null);
  const [typeToDelete, setTypeToDelete] = useState<ExpenseType | null>(null);
  const { query, setSearch, listProps } = usePagedQuery('date');

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await prepareExpenseTables();
          const [list, kinds, money, held] = await Promise.all([
            getExpenses(query.page, query.perPage, query.search, query.sortBy, query.sortOrder),
            getExpenseTypes(),
            getCurrencies(),
            getAccounts(),
          ]);
          setRows(list.items);
          setTotal(list.total);
          setTypes(kinds);
          setCurrencies(money);
          setAccounts(held);
        },
        failure: 'خطا در دریافت لیست مصارف',
        logAs: 'Error loading data:',
      }),
    [query],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const {
    formOpen,
    editing,
    form,
    setForm,
    openForm,
    closeForm,
    hideForm,
    save,
    deleteId,
    askDelete,
    cancelDelete,
    confirmDelete,
  } = useCrudPage<Expense, ExpenseForm>({
    emptyForm: emptyExpenseForm,
    formOf: expenseFormOf,
    check: checkExpenseForm,
    create: (f) => createExpense(...expenseValuesOf(f)),
    update: (e, f) => updateExpense(e.id, ...expenseValuesOf(f)),
    remove: deleteExpense,
    texts: {
      created: 'مصارف با موفقیت ثبت شد',
      updated: 'مصارف با موفقیت بروزرسانی شد',
      // The command's own refusal (an account short of money) says more than the general text.
      createFailed: (err) => failureText(err, 'خطا در ثبت مصارف'),
      updateFailed: (err) => failureText(err, 'خطا در بروزرسانی مصارف'),
      deleted: 'مصارف با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف مصارف',
      saveLog: 'Error saving expense:',
      deleteLog: 'Error deleting expense:',
    },
    busy: setBusy,
    reload: load,
  });

  // The rate follows the chosen currency's present rate, also when an edit fills the form.
  useEffect(() => {
    if (formOpen) setForm((f) => withCurrencyRate(f, currencies));
  }, [formOpen, form.currency, currencies]);

  const set = (key: keyof ExpenseForm) => (value: string) => setForm((f) => withField(f, key, value));

  const openTypeForm = (type: ExpenseType | null) => {
    setTypeListOpen(false);
    setEditingType(type);
    setTypeName(type?.name ?? '');
    setTypeFormOpen(true);
  };
  const closeTypeForm = () => {
    setTypeFormOpen(false);
    setEditingType(null);
    setTypeName('');
  };

  const saveType = () =>
    runAction({
      problem: typeName.trim() === '' ? 'نام نوع مصارف الزامی است' : null,
      busy: setBusy,
      work: () => (editingType ? updateExpenseType(editingType.id, typeName) : createExpenseType(typeName)),
      success: editingType ? 'نوع مصارف با موفقیت بروزرسانی شد' : 'نوع مصارف با موفقیت ثبت شد',
      failure: editingType ? 'خطا در بروزرسانی نوع مصارف' : 'خطا در ثبت نوع مصارف',
      logAs: 'Error saving expense type:',
      after: () => {
        closeTypeForm();
        setTypeListOpen(true);
        return load();
      },
    });

  const confirmTypeDelete = async () => {
    if (!typeToDelete) return;
    await runAction({
      busy: setBusy,
      work: () => deleteExpenseType(typeToDelete.id),
      success: 'نوع مصارف با موفقیت حذف شد',
      failure: 'خطا در حذف نوع مصارف',
      logAs: 'Error deleting expense type:',
      after: () => {
        setTypeToDelete(null);
        return load();
      },
    });
  };

  const typeLabel = (id: number) => types.find((t) => t.id === id)?.name ?? 'نامشخص';

  const columns: DataTableColumn<Expense>[] = [
    { key: 'expense_type_id', label: 'نوع مصارف', render: (e) => <NameText text={typeLabel(e.expense_type_id)} className="font-medium" /> },
    {
      key: 'amount',
      label: 'مقدار',
      sortable: true,
      render: (e) => <Amount value={e.amount} unit={e.currency} unitClassName="text-xs font-normal opacity-70" className="font-bold text-red-600 dark:text-red-400" />,
    },
    { key: 'rate', label: 'نرخ', sortable: true, render: (e) => String(e.rate) },
    { key: 'total', label: 'مجموع', sortable: true, render: (e) => <span className="font-bold">{formatNumber(e.total)}</span> },
    { key: 'date', label: 'تاریخ', sortable: true, render: (e) => formatPersianDate(e.date) },
    { key: 'bill_no', label: 'شماره بل', render: (e) => e.bill_no || '-' },
    { key: 'description', label: 'توضیحات', wraps: true, render: (e) => e.description || '-' },
  ];

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="مدیریت مصارف"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[
            { label: 'مدیریت انواع مصارف', onClick: () => setTypeListOpen(true), variant: 'secondary', icon: <Tags size={20} /> },
            { label: 'ثبت مصارف جدید', onClick: () => openForm(null), variant: 'primary', icon: <Plus size={20} /> },
          ]}
        />
        <SearchBox value={query.search} placeholder="جستجو بر اساس ارز یا تاریخ..." onChange={setSearch} />
        <DataTable
          data={rows}
          columns={columns}
          loading={busy}
          total={total}
          {...listProps}
          actions={(e) => <EditDeleteButtons onEdit={() => openForm(e)} onDelete={() => askDelete(e.id)} />}
        />
      </div>
      <Footer />
      {formOpen && (
        <FormDialog title={editing ? 'ویرایش' : 'ثبت مصارف جدید'} busy={busy} wide onSubmit={() => void save()} onClose={closeForm}>
          <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
            <div>
              <div className="mb-2 flex items-center justify-between gap-2">
                <span className="text-sm font-medium text-gray-700 dark:text-gray-300">
                  نوع مصارف<span className="mr-1 text-red-500">*</span>
                </span>
                <button
                  type="button"
                  onClick={() => {
                    hideForm();
                    setTypeListOpen(true);
                  }}
                  className="rounded-lg bg-purple-100 px-2 py-1 text-xs font-semibold text-purple-700 hover:bg-purple-200 dark:bg-purple-900/40 dark:text-purple-300"
                >
                  مدیریت انواع مصارف
                </button>
              </div>
              <select required value={form.expense_type_id} className={inputClass} onChange={(e) => set('expense_type_id')(e.target.value)}>
                <option value="">نوع مصارف را انتخاب کنید</option>
                {types.map((t) => (
                  <option key={t.id} value={t.id}>
                    {t.name}
                  </option>
                ))}
              </select>
            </div>
            <Field label="حساب">
              <ActiveAccountSelect accounts={accounts} value={form.account_id} className={inputClass} onChange={set('account_id')} />
            </Field>
            <TextField label="مقدار" starred required type="number" step="0.01" value={form.amount} placeholder="مقدار را وارد کنید" dir="ltr" onChange={set('amount')} />
            <Field label="ارز" required>
              <select required value={form.currency} className={inputClass} onChange={(e) => set('currency')(e.target.value)}>
                <option value="">انتخاب ارز</option>
                {currencies.map((c) => (
                  <option key={c.id} value={c.name}>
                    {c.name}
                  </option>
                ))}
              </select>
            </Field>
            <TextField label="نرخ" starred required type="number" step="0.01" value={form.rate} placeholder="نرخ ارز" dir="ltr" onChange={set('rate')} />
            <TextField label="مجموع" readOnly value={form.total} dir="ltr" onChange={() => undefined} />
            <Field label="تاریخ" required>
              <DatePicker required value={form.date} placeholder="تاریخ را انتخاب کنید" onChange={set('date')} />
            </Field>
            <TextField label="شماره بل" value={form.bill_no} placeholder="شماره بل را وارد کنید" onChange={set('bill_no')} />
          </div>
          <Field label="توضیحات">
            <textarea rows={3} value={form.description} placeholder="توضیحات را وارد کنید" className={inputClass} onChange={(e) => set('description')(e.target.value)} />
          </Field>
        </FormDialog>
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این مصارف اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
      {typeListOpen && (
        <ExpenseTypeList
          types={types}
          onAdd={() => openTypeForm(null)}
          onEdit={(t) => openTypeForm(t)}
          onDelete={(t) => setTypeToDelete(t)}
          onClose={() => setTypeListOpen(false)}
        />
      )}
      {typeFormOpen && (
        <ExpenseTypeForm editing={editingType !== null} name={typeName} busy={busy} onName={setTypeName} onSave={() => void saveType()} onClose={closeTypeForm} />
      )}
      {typeToDelete && (
        <DeleteConfirm
          message="آیا از حذف این نوع مصارف اطمینان دارید؟"
          busy={busy}
          onConfirm={() => void confirmTypeDelete()}
          onClose={() => setTypeToDelete(null)}
        />
      )}
    </div>
  );
}
