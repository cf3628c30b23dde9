import { useCallback, useEffect, useState } from 'react';
import { Coins, Plus } from 'lucide-react';
import { initSalariesTable } from '../commands/tables';
import {
  createSalary,
  deleteSalary,
  getDeductionsByEmployeeYearMonth,
  getEmployees,
  getSalaries,
  updateSalary,
  type Deduction,
  type Employee,
  type Salary,
} from '../commands/staff';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import Footer from '../kit/components/Footer';
import { Field, inputClass, pageBackground, TextField } from '../kit/formParts';
import { formatNumber } from '../kit/format';
import { runAction } from '../kit/runAction';
import {
  checkSalaryForm,
  deductionsTotal,
  dialogNetSalary,
  emptySalaryForm,
  salaryFormOf,
  salaryValuesOf,
  type SalaryForm,
} from './staffForms';
import { wholeOf } from '../kit/numberText';
import { DeleteConfirm, EditDeleteButtons, FormDialog, SearchBox } from '../kit/pageParts';
import { EmployeeAvatar } from './EmployeeAvatar';
import { EmployeeSelect, MonthSelect } from './staffSelects';
import { latestOnly } from './latestOnly';
import { usePagedQuery } from '../kit/usePagedQuery';
import { prepareTable } from '../kit/tableSetup';
import { useCrudPage } from '../kit/useCrudPage';

interface SalaryPageProps {
  onBack: () => void;
  onNavigateToDeduction: () => void;
}

const EMPLOYEE_LOOKUP = 1000;

function EmployeeCell({ employee }: { employee: Employee | undefined }) {
  return (
    <div className="flex items-center gap-3">
      {employee ? <EmployeeAvatar photo={employee.photo_path} name={employee.full_name} /> : <EmployeeAvatar name="؟" />}
      <div>
        <p className="font-bold">{employee?.full_name ?? 'Unknown'}</p>
        {employee?.position && <p className="text-xs text-gray-500 dark:text-gray-400">{employee.position}</p>}
      </div>
    </div>
  );
}

/** The monthly salaries, with the dialogs to pay, edit and delete one. */
export default function SalaryPage({ onBack, onNavigateToDeduction }: SalaryPageProps) {
  const [rows, setRows] = useState<Salary[]>([]);
  const [employees, setEmployees] = useState<Employee[]>([]);
  const [monthDeductions, setMonthDeductions] = useState<Deduction[]>([]);
  const [total, setTotal] = useState(0);
  const [busy, setBusy] = useState(false);
  const { query, setSearch, listProps } = usePagedQuery('year');

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await prepareTable(initSalariesTable);
          const [list, staff] = await Promise.all([
            getSalaries(query.page, query.perPage, query.search, query.sortBy, query.sortOrder),
            getEmployees(1, EMPLOYEE_LOOKUP, '', 'created_at', 'desc'),
          ]);
          setRows(list.items);
          setTotal(list.total);
          setEmployees(staff.items);
        },
        failure: 'خطا در دریافت لیست معاشات',
        logAs: 'Error loading data:',
      }),
    [query],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const { formOpen, editing, form, setForm, openForm, closeForm, save, deleteId, askDelete, cancelDelete, confirmDelete } = useCrudPage<Salary, SalaryForm>({
    emptyForm: emptySalaryForm,
    formOf: salaryFormOf,
    check: checkSalaryForm,
    create: (f) => createSalary(...salaryValuesOf(f)),
    update: (s, f) => updateSalary(s.id, ...salaryValuesOf(f)),
    remove: deleteSalary,
    texts: {
      created: 'معاش با موفقیت ثبت شد',
      updated: 'معاش با موفقیت بروزرسانی شد',
      createFailed: 'خطا در ثبت معاش',
      updateFailed: 'خطا در بروزرسانی معاش',
      deleted: 'معاش با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف معاش',
      saveLog: 'Error saving salary:',
      deleteLog: 'Error deleting salary:',
    },
    busy: setBusy,
    reload: load,
  });

  const recording = editing === null;

  // A new salary proposes the chosen employee's base salary as its amount.
  useEffect(() => {
    if (!recording || !form.employee_id) return;
    const chosen = employees.find((e) => e.id === wholeOf(form.employee_id));
    if (chosen && chosen.base_salary !== null) setForm((f) => ({ ...f, amount: String(chosen.base_salary) }));
  }, [form.employee_id, employees, recording]);

  // The month's recorded deductions; a new salary takes their sum. Only the answer to the
  // latest choice is applied: a late answer for an earlier month, or one that comes after the
  // dialog was closed and cleared, would otherwise show (and save) another month's sum.
  const [askDeductions] = useState(latestOnly);
  useEffect(() => {
    const current = askDeductions();
    const apply = (list: Deduction[], sum: string) => {
      if (!current()) return;
      setMonthDeductions(list);
      if (recording) setForm((f) => ({ ...f, deductions: sum }));
    };
    if (!form.employee_id || !form.year || !form.month) {
      apply([], '0');
      return;
    }
    getDeductionsByEmployeeYearMonth(wholeOf(form.employee_id), wholeOf(form.year), form.month)
      .then((list) => apply(list, deductionsTotal(list).toFixed(2)))
      .catch((err) => {
        console.error('Error fetching deductions:', err);
        apply([], '0');
      });
  }, [form.employee_id, form.year, form.month, recording, askDeductions]);

  const employeeOf = (id: number) => employees.find((e) => e.id === id);

  const set = (key: keyof SalaryForm) => (value: string) => setForm((f) => ({ ...f, [key]: value }));

  const columns: DataTableColumn<Salary>[] = [
    { key: 'employee_id', label: 'کارمند', render: (s) => <EmployeeCell employee={employeeOf(s.employee_id)} /> },
    { key: 'month', label: 'ماه', sortable: true, render: (s) => `${s.month} ${s.year}` },
    { key: 'amount', label: 'حقوق پایه', sortable: true, render: (s) => <span className="font-bold text-blue-600 dark:text-blue-400">{formatNumber(s.amount)}</span> },
    { key: 'deductions', label: 'کسر', sortable: true, render: (s) => <span className="font-bold text-red-600 dark:text-red-400">{formatNumber(s.deductions)}</span> },
    {
      key: 'net_salary',
      label: 'حقوق خالص',
      render: (s) => (
        <span className="rounded-lg bg-green-100 px-2 py-1 font-bold text-green-700 dark:bg-green-900/30 dark:text-green-300">
          {formatNumber(s.amount - s.deductions)}
        </span>
      ),
    },
  ];

  const computed = monthDeductions.length > 0;

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="مدیریت معاشات"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[
            { label: 'مدیریت کسرها', onClick: onNavigateToDeduction, variant: 'danger', icon: <Coins size={20} /> },
            { label: 'پرداخت معاش', onClick: () => openForm(null), variant: 'primary', icon: <Plus size={20} /> },
          ]}
        />
        <SearchBox value={query.search} placeholder="جستجو بر اساس سال، ماه یا نام کارمند..." onChange={setSearch} />
        <DataTable
          data={rows}
          columns={columns}
          loading={busy}
          total={total}
          {...listProps}
          actions={(s) => <EditDeleteButtons onEdit={() => openForm(s)} onDelete={() => askDelete(s.id)} />}
        />
      </div>
      <Footer />
      {formOpen && (
        <FormDialog title={editing ? 'ویرایش' : 'پرداخت معاش'} busy={busy} onSubmit={() => void save()} onClose={closeForm}>
          <EmployeeSelect employees={employees} value={form.employee_id} onChange={set('employee_id')} />
          <div className="grid grid-cols-2 gap-4">
            <TextField label="سال" starred required type="number" step="1" min={1300} max={1500} value={form.year} placeholder="سال را وارد کنید" dir="ltr" onChange={set('year')} />
            <MonthSelect value={form.month} firstEntry="انتخاب ماه" onChange={set('month')} />
          </div>
          <TextField label="مقدار حقوق" starred required type="number" step="0.01" value={form.amount} placeholder="مقدار معاش را وارد کنید" dir="ltr" onChange={set('amount')} />
          {computed && (
            <div>
              <p className="mb-2 text-sm font-medium text-gray-700 dark:text-gray-300">{`کسرهای ثبت شده برای ${form.month} ${form.year}`}</p>
              <div className="space-y-1 rounded-xl bg-gray-100 p-3 text-sm dark:bg-gray-700">
                {monthDeductions.map((d) => (
                  <div key={d.id} className="flex justify-between">
                    <span>{`${formatNumber(d.amount)} ${d.currency} × ${d.rate}`}</span>
                    <span className="font-bold text-red-600 dark:text-red-400">{`${formatNumber(d.amount * d.rate)} افغانی`}</span>
                  </div>
                ))}
              </div>
            </div>
          )}
          <Field label="کسر">
            {computed && <span className="-mt-2 mb-2 block text-xs text-gray-500">(محاسبه شده از کسرهای ثبت شده)</span>}
            <input type="number" step="0.01" min={0} dir="ltr" readOnly={computed} value={form.deductions} placeholder="مقدار کسر" className={inputClass} onChange={(e) => set('deductions')(e.target.value)} />
          </Field>
          <Field label="حقوق خالص">
            <div className="rounded-xl bg-green-50 px-4 py-3 font-bold text-green-700 dark:bg-green-900/30 dark:text-green-300">{formatNumber(dialogNetSalary(form))}</div>
          </Field>
          <Field label="یادداشت">
            <textarea rows={3} value={form.notes} placeholder="یادداشت را وارد کنید" className={inputClass} onChange={(e) => set('notes')(e.target.value)} />
          </Field>
        </FormDialog>
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این معاش اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
    </div>
  );
}
