import { useCallback, useEffect, useState } from 'react';
import { Edit, Plus, Ruler, Save, Trash2 } from 'lucide-react';
import { createUnit, createUnitGroup, deleteUnit, getUnitGroups, getUnits, updateUnit } from '../commands/catalogue';
import { initUnitGroupsTable, initUnitsTable } from '../commands/tables';
import type { Unit, UnitGroup } from '../commands/types';
import PageHeader from '../kit/components/PageHeader';
import Footer from '../kit/components/Footer';
import Spinner from '../kit/components/Spinner';
import { CancelButton, Field, inputClass, pageBackground } from '../kit/formParts';
import { faDate } from '../kit/faDate';
import { runAction } from '../kit/runAction';
import { DeleteConfirm } from '../kit/pageParts';
import { DialogHead, FormModal, Modal, RowButtons } from './catalogueParts';
import { ensureDatabase, initLogged } from '../kit/tableSetup';
import { convertUnits, formatConversion, ratioToSend, targetUnits, type ExtraOperation } from './unitConvert';
import { useCrudPage } from '../kit/useCrudPage';

interface UnitForm {
  name: string;
  groupId: string;
  ratio: string;
  isBase: boolean;
}

const emptyForm: UnitForm = { name: '', groupId: '', ratio: '1', isBase: false };
const formOf = (u: Unit): UnitForm => ({
  name: u.name,
  groupId: u.group_id === null ? '' : String(u.group_id),
  ratio: String(u.ratio ?? 1),
  isBase: u.is_base,
});
const groupIdOf = (f: UnitForm) => (f.groupId === '' ? null : Number(f.groupId));

const unitLabel = (u: Unit) => (u.group_name ? `${u.name} (${u.group_name})` : u.name);

function UnitChoice({ units, value, onChange }: { units: Unit[]; value: string; onChange: (id: string) => void }) {
  return (
    <select value={value} className={inputClass} onChange={(e) => onChange(e.target.value)}>
      <option value="">واحد را انتخاب کنید</option>
      {units.map((u) => (
        <option key={u.id} value={u.id}>
          {unitLabel(u)}
        </option>
      ))}
    </select>
  );
}

function Converter({ units }: { units: Unit[] }) {
  const [amount, setAmount] = useState('');
  const [fromId, setFromId] = useState('');
  const [toId, setToId] = useState('');
  const [operation, setOperation] = useState<ExtraOperation>('');
  const [operand, setOperand] = useState('');
  const byId = (id: string) => units.find((u) => String(u.id) === id) ?? null;
  const from = byId(fromId);
  const to = byId(toId);
  const result = convertUnits({ amount, from, to, operation, operand });

  return (
    <section className="mb-8 rounded-3xl bg-white p-6 shadow-xl dark:bg-gray-800">
      <h2 className="mb-4 flex items-center gap-2 text-xl font-bold text-gray-900 dark:text-white">
        <Ruler size={20} className="text-purple-600" />
        تبدیل واحد
      </h2>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-5">
        <Field label="مقدار">
          <input type="number" step="any" dir="ltr" value={amount} placeholder="۰" className={inputClass} onChange={(e) => setAmount(e.target.value)} />
        </Field>
        <Field label="از">
          <UnitChoice
            units={units}
            value={fromId}
            onChange={(id) => {
              setFromId(id);
              setToId('');
            }}
          />
        </Field>
        <Field label="به">
          <UnitChoice units={targetUnits(units, from)} value={toId} onChange={setToId} />
        </Field>
        <Field label="عملیات دستی">
          <div className="flex gap-2">
            <select
              value={operation}
              className={inputClass}
              onChange={(e) => {
                const next = e.target.value as ExtraOperation;
                setOperation(next);
                if (next === '') setOperand('');
              }}
            >
              <option value="">—</option>
              <option value="multiply">ضرب در</option>
              <option value="divide">تقسیم بر</option>
            </select>
            {operation && (
              <input
                type="number"
                step="any"
                dir="ltr"
                value={operand}
                placeholder={operation === 'multiply' ? '×' : '÷'}
                className={inputClass}
                onChange={(e) => setOperand(e.target.value)}
              />
            )}
          </div>
        </Field>
        <div className="rounded-2xl bg-gradient-to-br from-purple-50 to-blue-50 p-3 text-center dark:from-gray-700 dark:to-gray-700">
          <span className="block text-sm text-gray-500 dark:text-gray-400">نتیجه</span>
          <span data-conversion className="block text-2xl font-black text-purple-700 dark:text-purple-300">
            {formatConversion(result)}
          </span>
          {result !== null && to && <span className="text-sm text-gray-600 dark:text-gray-300">{to.name}</span>}
        </div>
      </div>
    </section>
  );
}

/** The units of measure and their groups, with a converter above the list. */
export default function UnitPage({ onBack }: { onBack: () => void }) {
  const [units, setUnits] = useState<Unit[]>([]);
  const [groups, setGroups] = useState<UnitGroup[]>([]);
  const [busy, setBusy] = useState(false);
  const [groupDialog, setGroupDialog] = useState(false);
  const [groupName, setGroupName] = useState('');

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await ensureDatabase();
          await initLogged(initUnitGroupsTable, 'Unit groups table initialization:');
          await initLogged(initUnitsTable, 'Units table initialization:');
          const [unitList, groupList] = await Promise.all([getUnits(), getUnitGroups()]);
          setUnits(unitList);
          setGroups(groupList);
        },
        failure: 'خطا در دریافت واحدها',
        logAs: 'Error loading units:',
      }),
    [],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const { formOpen, editing, form, setForm, openForm, closeForm, save, deleteId, askDelete, cancelDelete, confirmDelete } = useCrudPage<Unit, UnitForm>({
    emptyForm: () => emptyForm,
    formOf,
    check: (f) => (f.name.trim() ? null : 'نام واحد الزامی است'),
    create: (f) => createUnit(f.name, groupIdOf(f), ratioToSend(f.ratio), f.isBase),
    update: (u, f) => updateUnit(u.id, f.name, groupIdOf(f), ratioToSend(f.ratio), f.isBase),
    remove: deleteUnit,
    texts: {
      created: 'واحد با موفقیت ایجاد شد',
      updated: 'واحد با موفقیت بروزرسانی شد',
      createFailed: 'خطا در ایجاد واحد',
      updateFailed: 'خطا در بروزرسانی واحد',
      deleted: 'واحد با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف واحد',
      saveLog: 'Error saving unit:',
      deleteLog: 'Error deleting unit:',
    },
    busy: setBusy,
    reload: load,
  });

  const closeGroupDialog = () => {
    setGroupDialog(false);
    setGroupName('');
  };

  const saveGroup = async () => {
    const name = groupName.trim();
    if (!name) return;
    // The new group is chosen and its dialog closed before the success is shown.
    await runAction({
      work: async () => {
        const group = await createUnitGroup(name);
        setGroups(await getUnitGroups());
        setForm((f) => ({ ...f, groupId: String(group.id) }));
        closeGroupDialog();
      },
      success: 'گروه با موفقیت اضافه شد',
      failure: 'خطا در ایجاد گروه',
      logAs: 'Error creating unit group:',
    });
  };

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="واحد"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[{ label: 'افزودن واحد جدید', onClick: () => openForm(null), variant: 'primary', icon: <Plus size={20} /> }]}
        />
        <Converter units={units} />
        {busy && units.length === 0 ? (
          <div className="py-20">
            <Spinner />
          </div>
        ) : units.length === 0 ? (
          <div className="rounded-3xl bg-white py-16 text-center shadow dark:bg-gray-800">
            <p className="text-lg font-bold text-gray-700 dark:text-gray-200">هیچ واحدی ثبت نشده است</p>
            <p className="mt-2 text-gray-500 dark:text-gray-400">برای شروع، یک واحد جدید اضافه کنید</p>
          </div>
        ) : (
          <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
            {units.map((u) => (
              <div key={u.id} data-unit={u.name} className="flex flex-col gap-2 rounded-2xl bg-white p-5 shadow dark:bg-gray-800">
                <div className="flex items-center justify-between gap-2">
                  <p title={u.name} className="truncate text-lg font-bold text-gray-900 dark:text-white">
                    {u.name}
                  </p>
                  {u.is_base && <span className="rounded-full bg-green-100 px-3 py-1 text-xs font-bold text-green-700 dark:bg-green-900/30 dark:text-green-300">پایه</span>}
                </div>
                <p className="text-sm text-gray-600 dark:text-gray-300">{u.group_name ?? '—'}</p>
                <p className="text-sm text-gray-600 dark:text-gray-300">{`نسبت: ${u.ratio ?? 1}`}</p>
                <p className="text-xs text-gray-400">{faDate(u.created_at)}</p>
                <div className="mt-auto pt-2">
                  <RowButtons
                    buttons={[
                      { title: 'ویرایش', icon: <Edit size={16} />, colour: 'bg-blue-500 hover:bg-blue-600', onClick: () => openForm(u) },
                      { title: 'حذف', icon: <Trash2 size={16} />, colour: 'bg-red-500 hover:bg-red-600', onClick: () => askDelete(u.id) },
                    ]}
                  />
                </div>
              </div>
            ))}
          </div>
        )}
      </div>
      <Footer />
      {formOpen && (
        <FormModal title={editing ? 'ویرایش' : 'افزودن واحد جدید'} busy={busy} onSubmit={() => void save()} onClose={closeForm}>
          <Field label="نام واحد" required>
            <input
              required
              value={form.name}
              placeholder="نام واحد را وارد کنید (مثال: کیلوگرم، متر، عدد)"
              className={inputClass}
              onChange={(e) => setForm((f) => ({ ...f, name: e.target.value }))}
            />
          </Field>
          <Field label="گروه">
            <div className="flex gap-2">
              <select value={form.groupId} className={inputClass} onChange={(e) => setForm((f) => ({ ...f, groupId: e.target.value }))}>
                <option value="">—</option>
                {groups.map((g) => (
                  <option key={g.id} value={g.id}>
                    {g.name}
                  </option>
                ))}
              </select>
              <button
                type="button"
                onClick={() => setGroupDialog(true)}
                className="flex shrink-0 items-center gap-1 rounded-xl bg-purple-100 px-4 font-semibold text-purple-700 hover:bg-purple-200 dark:bg-purple-900/40 dark:text-purple-200"
              >
                <Plus size={16} />
                افزودن گروه
              </button>
            </div>
          </Field>
          <Field label="نسبت">
            <input
              type="number"
              min={0}
              step="any"
              dir="ltr"
              value={form.ratio}
              placeholder="۱"
              className={inputClass}
              onChange={(e) => setForm((f) => ({ ...f, ratio: e.target.value }))}
            />
          </Field>
          <label className="flex items-center gap-2 text-gray-700 dark:text-gray-200">
            <input type="checkbox" checked={form.isBase} onChange={(e) => setForm((f) => ({ ...f, isBase: e.target.checked }))} />
            واحد پایه
          </label>
        </FormModal>
      )}
      {groupDialog && (
        <Modal onClose={closeGroupDialog} width="max-w-md">
          <DialogHead title="افزودن گروه" />
          <input value={groupName} placeholder="نام گروه (مثال: وزن، طول)" className={inputClass} onChange={(e) => setGroupName(e.target.value)} />
          <div className="mt-6 flex justify-end gap-3">
            <CancelButton label="لغو" onClick={closeGroupDialog} />
            <button
              type="button"
              disabled={!groupName.trim()}
              onClick={() => void saveGroup()}
              className="flex items-center gap-2 rounded-xl bg-gradient-to-r from-purple-600 to-blue-600 px-6 py-3 font-semibold text-white shadow disabled:opacity-60"
            >
              <Save size={18} />
              ذخیره
            </button>
          </div>
        </Modal>
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این واحد اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
    </div>
  );
}
