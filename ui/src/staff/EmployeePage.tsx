import { useCallback, useEffect, useState } from 'react';
import { Coins, Image as ImageIcon, Plus } from 'lucide-react';
import { initEmployeesTable } from '../commands/tables';
import { createEmployee, deleteEmployee, getEmployees, updateEmployee, type Employee } from '../commands/staff';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import NameText from '../kit/components/NameText';
import CardGrid from '../kit/components/CardGrid';
import ViewModeToggle from '../kit/components/ViewModeToggle';
import DatePicker from '../kit/components/DatePicker';
import Footer from '../kit/components/Footer';
import { Field, inputClass, pageBackground, TextField } from '../kit/formParts';
import { readAsDataUrl } from '../kit/imageFile';
import { readViewMode, writeViewMode, type ViewMode } from '../kit/pagination';
import { formatNumber } from '../kit/format';
import { runAction } from '../kit/runAction';
import { checkEmployeeForm, emptyEmployeeForm, employeeFormOf, employeeValuesOf, type EmployeeForm } from './staffForms';
import { DeleteConfirm, EditDeleteButtons, FormDialog, SearchBox } from '../kit/pageParts';
import { EmployeeAvatar } from './EmployeeAvatar';
import { usePagedQuery } from '../kit/usePagedQuery';
import { prepareTable } from '../kit/tableSetup';
import { useCrudPage } from '../kit/useCrudPage';

const VIEW_MODE_KEY = 'employeeViewMode';

interface EmployeePageProps {
  onBack: () => void;
  onNavigateToSalary: () => void;
}

const hasSalary = (e: Employee) => e.base_salary !== null && e.base_salary !== 0;

const columns: DataTableColumn<Employee>[] = [
  { key: 'photo_path', label: 'عکس', className: 'w-20', render: (e) => <EmployeeAvatar photo={e.photo_path} name={e.full_name} /> },
  { key: 'full_name', label: 'نام کامل', sortable: true, render: (e) => <NameText text={e.full_name} className="font-bold" /> },
  { key: 'phone', label: 'شماره تماس', sortable: true, render: (e) => <span dir="ltr">{e.phone}</span> },
  { key: 'position', label: 'سمت/موقعیت', sortable: true, wraps: true },
  // Below 1280 px the e-mail gives way, as in the parties' lists, so that the name keeps its room.
  { key: 'email', label: 'ایمیل', sortable: true, minor: 'xl', render: (e) => (e.email ? <NameText text={e.email} ltr className="text-right" /> : '') },
  {
    key: 'base_salary',
    label: 'حقوق پایه',
    sortable: true,
    render: (e) =>
      hasSalary(e) ? (
        <span className="rounded-lg bg-green-100 px-2 py-1 font-mono text-green-700 dark:bg-green-900/30 dark:text-green-300">
          {formatNumber(e.base_salary as number)}
        </span>
      ) : (
        '-'
      ),
  },
];

/** The staff list as a table or as cards, with the dialogs to record, edit and delete an employee. */
export default function EmployeePage({ onBack, onNavigateToSalary }: EmployeePageProps) {
  const [rows, setRows] = useState<Employee[]>([]);
  const [total, setTotal] = useState(0);
  const [busy, setBusy] = useState(false);
  const [viewMode, setViewMode] = useState<ViewMode>(() => readViewMode(VIEW_MODE_KEY));
  const { query, setSearch, listProps } = usePagedQuery('created_at');

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await prepareTable(initEmployeesTable);
          const list = await getEmployees(query.page, query.perPage, query.search, query.sortBy, query.sortOrder);
          setRows(list.items);
          setTotal(list.total);
        },
        failure: 'خطا در دریافت لیست کارمندان',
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
  } = useCrudPage<Employee, EmployeeForm>({
    emptyForm: () => emptyEmployeeForm,
    formOf: employeeFormOf,
    check: checkEmployeeForm,
    create: (f) => createEmployee(...employeeValuesOf(f)),
    update: (e, f) => updateEmployee(e.id, ...employeeValuesOf(f)),
    remove: deleteEmployee,
    texts: {
      created: 'کارمند با موفقیت ثبت شد',
      updated: 'کارمند با موفقیت بروزرسانی شد',
      createFailed: 'خطا در ثبت کارمند',
      updateFailed: 'خطا در بروزرسانی کارمند',
      deleted: 'کارمند با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف کارمند',
      saveLog: 'Error saving employee:',
      deleteLog: 'Error deleting employee:',
    },
    busy: setBusy,
    reload: load,
  });

  const changeViewMode = (mode: ViewMode) => {
    setViewMode(mode);
    writeViewMode(VIEW_MODE_KEY, mode);
  };

  const set = (key: keyof EmployeeForm) => (value: string) => setForm((f) => ({ ...f, [key]: value }));

  const choosePhoto = async (file: File | undefined) => {
    if (!file) return;
    try {
      set('photo_path')(await readAsDataUrl(file));
    } catch (err) {
      console.error('Error reading image file:', err);
    }
  };

  const actions = (e: Employee) => <EditDeleteButtons onEdit={() => openForm(e)} onDelete={() => askDelete(e.id)} />;

  const card = (e: Employee) => (
    <div className="flex h-full flex-col items-center gap-2 rounded-2xl bg-white p-4 text-center shadow dark:bg-gray-800">
      <EmployeeAvatar photo={e.photo_path} name={e.full_name} size="h-20 w-20 text-2xl" />
      <p title={e.full_name} className="w-full truncate font-bold text-gray-900 dark:text-white">
        {e.full_name}
      </p>
      {e.position && <p className="max-w-full text-sm text-gray-500 dark:text-gray-400">{e.position}</p>}
      {hasSalary(e) && <p className="text-xs text-green-600 dark:text-green-400">{`${formatNumber(e.base_salary as number)} افغانی`}</p>}
      <div className="mt-auto pt-2">{actions(e)}</div>
    </div>
  );

  const list = { data: rows, loading: busy, total, ...listProps };

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="مدیریت کارمندان"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[
            { label: 'مدیریت معاشات', onClick: onNavigateToSalary, variant: 'warning', icon: <Coins size={20} /> },
            { label: 'ثبت کارمند جدید', onClick: () => openForm(null), variant: 'primary', icon: <Plus size={20} /> },
          ]}
        >
          <ViewModeToggle viewMode={viewMode} onChange={changeViewMode} />
        </PageHeader>
        <SearchBox value={query.search} placeholder="جستجو بر اساس نام، شماره تماس، ایمیل..." onChange={setSearch} />
        {viewMode === 'table' ? <DataTable {...list} columns={columns} actions={actions} /> : <CardGrid {...list} renderCard={card} />}
      </div>
      <Footer />
      {formOpen && (
        <FormDialog title={editing ? 'ویرایش' : 'ثبت کارمند جدید'} busy={busy} wide onSubmit={() => void save()} onClose={closeForm}>
          <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
            <TextField label="نام کامل" starred required value={form.full_name} placeholder="نام کامل را وارد کنید" dir="rtl" onChange={set('full_name')} />
            <TextField label="شماره تماس" starred required value={form.phone} placeholder="شماره تماس را وارد کنید" dir="ltr" onChange={set('phone')} />
            <TextField label="ایمیل" type="email" value={form.email} placeholder="ایمیل را وارد کنید" dir="ltr" onChange={set('email')} />
            <TextField label="سمت/موقعیت" value={form.position} placeholder="سمت را وارد کنید" onChange={set('position')} />
          </div>
          <Field label="آدرس" required>
            <textarea required rows={2} value={form.address} placeholder="آدرس را وارد کنید" className={inputClass} onChange={(e) => set('address')(e.target.value)} />
          </Field>
          <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
            <Field label="تاریخ استخدام">
              <DatePicker value={form.hire_date} placeholder="تاریخ استخدام را انتخاب کنید" onChange={set('hire_date')} />
            </Field>
            <TextField label="حقوق پایه" type="number" step="0.01" value={form.base_salary} placeholder="حقوق پایه" dir="ltr" onChange={set('base_salary')} />
          </div>
          <Field label="عکس">
            <div className="flex items-center gap-4">
              <label className="flex cursor-pointer items-center gap-2 rounded-xl bg-gradient-to-r from-purple-600 to-blue-600 px-5 py-3 font-semibold text-white shadow">
                <ImageIcon size={18} />
                انتخاب عکس
                <input type="file" accept="image/*" className="hidden" onChange={(e) => void choosePhoto(e.target.files?.[0])} />
              </label>
              {form.photo_path && (
                <>
                  <img src={form.photo_path} alt="" className="h-16 w-16 rounded-full object-cover" />
                  <span className="text-sm text-green-600 dark:text-green-400">عکس انتخاب شد</span>
                </>
              )}
            </div>
          </Field>
          <Field label="یادداشت">
            <textarea rows={3} value={form.notes} placeholder="یادداشت را وارد کنید" className={inputClass} onChange={(e) => set('notes')(e.target.value)} />
          </Field>
        </FormDialog>
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این کارمند اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
    </div>
  );
}
