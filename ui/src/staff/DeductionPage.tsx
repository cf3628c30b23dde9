import { useCallback, useEffect, useState } from 'react';
import { Plus } from 'lucide-react';
import { initDeductionsTable } from '../commands/tables';
import { createDeduction, deleteDeduction, getDeductions, getEmployees, updateDeduction, type Deduction, type Employee } from '../commands/staff';
import { getCurrencies, type Currency } from '../commands/money';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import Footer from '../kit/components/Footer';
import { Field, inputClass, pageBackground, TextField } from '../kit/formParts';
import { formatNumber } from '../kit/format';
import { runAction } from '../kit/runAction';
import { checkDeductionForm, deductionFormOf, deductionValuesOf, emptyDeductionForm, type DeductionForm } from './staffForms';
import { formTotal } from '../kit/numberText';
import { DeleteConfirm, EditDeleteButtons, FormDialog, SearchBox } from '../kit/pageParts';
import { EmployeeSelect, MonthSelect } from './staffSelects';
import { usePagedQuery } from '../kit/usePagedQuery';
import { prepareTable } from '../kit/tableSetup';
import { useCrudPage } from '../kit/useCrudPage';

interface DeductionPageProps {
  onBack: () => void;
}

const EMPLOYEE_LOOKUP = 1000;

/** Every deduction, with the dialogs to record, edit and delete one. */
export default function DeductionPage({ onBack }: DeductionPageProps) {
  const [rows, setRows] = useState<Deduction[]>([]);
  const [employees, setEmployees] = useState<Employee[]>([]);
  const [currencies, setCurrencies] = useState<Currency[]>([]);
  const [total, setTotal] = useState(0);
  const [busy, setBusy] = useState(false);
  const { query, setSearch, listProps } = usePagedQuery('year');

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await prepareTable(initDeductionsTable);
          const [list, staff, money] = await Promise.all([
            getDeductions(query.page, query.perPage, query.search, query.sortBy, query.sortOrder),
            getEmployees(1, EMPLOYEE_LOOKUP, '', 'created_at', 'desc'),
            getCurrencies(),
          ]);
          setRows(list.items);
          setTotal(list.total);
          setEmployees(staff.items);
          setCurrencies(money);
        },
        failure: 'خطا در دریافت لیست کسرها',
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
    save,
    deleteId,
    askDelete,
    cancelDelete,
    confirmDelete,
  } = useCrudPage<Deduction, DeductionForm>({
    emptyForm: emptyDeductionForm,
    formOf: deductionFormOf,
    check: checkDeductionForm,
    create: (f) => createDeduction(...deductionValuesOf(f)),
    update: (d, f) => updateDeduction(d.id, ...deductionValuesOf(f)),
    remove: deleteDeduction,
    texts: {
      created: 'کسر با موفقیت ثبت شد',
      updated: 'کسر با موفقیت بروزرسانی شد',
      createFailed: 'خطا در ثبت کسر',
      updateFailed: 'خطا در بروزرسانی کسر',
      deleted: 'کسر با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف کسر',
      saveLog: 'Error saving deduction:',
      deleteLog: 'Error deleting deduction:',
    },
    busy: setBusy,
    reload: load,
  });

  const set = (key: keyof DeductionForm) => (value: string) =>
    setForm((f) => {
      const next = { ...f, [key]: value };
      return key === 'amount' || key === 'rate' ? { ...next, total: formTotal(next.amount, next.rate) } : next;
    });

  const nameOf = (id: number) => employees.find((e) => e.id === id)?.full_name ?? 'نامشخص';

  const columns: DataTableColumn<Deduction>[] = [
    { key: 'employee_id', label: 'کارمند', render: (d) => <span className="font-medium">{nameOf(d.employee_id)}</span> },
    { key: 'year', label: 'سال', sortable: true },
    { key: 'month', label: 'ماه', sortable: true },
    {
      key: 'amount',
      label: 'مقدار',
      sortable: true,
      render: (d) => (
        <span className="font-bold text-red-600 dark:text-red-400">
          {formatNumber(d.amount)} <span className="text-xs font-normal opacity-70">{d.currency}</span>
        </span>
      ),
    },
    { key: 'rate', label: 'نرخ', sortable: true, render: (d) => String(d.rate) },
    { key: 'total', label: 'مجموع', render: (d) => <span className="font-bold">{formatNumber(d.amount * d.rate)}</span> },
  ];

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="مدیریت کسرها"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[{ label: 'ثبت کسر جدید', onClick: () => openForm(null), variant: 'primary', icon: <Plus size={20} /> }]}
        />
        <SearchBox value={query.search} placeholder="جستجو بر اساس ارز، ماه یا سال..." onChange={setSearch} />
        <DataTable
          data={rows}
          columns={columns}
          loading={busy}
          total={total}
          {...listProps}
          actions={(d) => <EditDeleteButtons onEdit={() => openForm(d)} onDelete={() => askDelete(d.id)} />}
        />
      </div>
      <Footer />
      {formOpen && (
        <FormDialog title={editing ? 'ویرایش' : 'ثبت کسر جدید'} busy={busy} onSubmit={() => void save()} onClose={closeForm}>
          <EmployeeSelect employees={employees} value={form.employee_id} onChange={set('employee_id')} />
          <div className="grid grid-cols-2 gap-4">
            <TextField label="سال" starred required type="number" step="1" value={form.year} placeholder="سال" dir="ltr" onChange={set('year')} />
            <MonthSelect value={form.month} firstEntry="ماه را انتخاب کنید" onChange={set('month')} />
          </div>
          <div className="grid grid-cols-2 gap-4">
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
            <TextField label="نرخ" required type="number" step="0.01" value={form.rate} placeholder="نرخ ارز" dir="ltr" onChange={set('rate')} />
          </div>
          <div className="grid grid-cols-2 gap-4">
            <TextField label="مقدار" starred required type="number" step="0.01" value={form.amount} placeholder="مقدار را وارد کنید" dir="ltr" onChange={set('amount')} />
            <TextField label="مجموع" readOnly value={form.total} dir="ltr" onChange={() => undefined} />
          </div>
        </FormDialog>
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این کسر اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
    </div>
  );
}
