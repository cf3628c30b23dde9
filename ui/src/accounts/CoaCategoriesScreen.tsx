import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { motion } from 'framer-motion';
import { FolderTree, List, Plus } from 'lucide-react';
import { initCoaCategoriesTable } from '../commands/tables';
import { createCoaCategory, deleteCoaCategory, getCoaCategories, updateCoaCategory, type CoaCategory } from '../commands/money';
import PageHeader from '../kit/components/PageHeader';
import Footer from '../kit/components/Footer';
import Spinner from '../kit/components/Spinner';
import { Field, inputClass, pageBackground, TextField } from '../kit/formParts';
import { runAction } from '../kit/runAction';
import { DeleteConfirm, EditDeleteButtons, FormDialog } from '../kit/pageParts';
import { prepareTable } from '../kit/tableSetup';
import {
  buildCoaTree,
  checkCoaForm,
  coaFormOf,
  coaTypeLabel,
  coaTypes,
  coaValuesOf,
  emptyCoaForm,
  indentOf,
  parentChoices,
  parentText,
  treeRows,
  type CoaForm,
} from './coaTree';
import { useCrudPage } from '../kit/useCrudPage';

type ViewMode = 'tree' | 'flat';

function CategoryRow({ category, indent, parent, onEdit, onDelete }: { category: CoaCategory; indent: string; parent?: string | null; onEdit: () => void; onDelete: () => void }) {
  return (
    <motion.div
      data-category={category.code}
      initial={{ opacity: 0, x: 10 }}
      animate={{ opacity: 1, x: 0 }}
      style={{ marginInlineStart: indent }}
      className="flex items-center justify-between gap-3 rounded-2xl border border-gray-100 bg-gray-50 p-3 dark:border-gray-700 dark:bg-gray-900/40"
    >
      <div className="flex flex-wrap items-center gap-3">
        <span className="font-mono text-sm text-gray-500 dark:text-gray-400">{category.code}</span>
        <span className="font-semibold text-gray-900 dark:text-white">{category.name}</span>
        <span className="rounded-full bg-purple-100 px-2 py-0.5 text-xs font-semibold text-purple-700 dark:bg-purple-900/40 dark:text-purple-300">
          {coaTypeLabel(category.category_type)}
        </span>
        {parent && <span className="text-xs text-gray-500 dark:text-gray-400">{parent}</span>}
      </div>
      <EditDeleteButtons onEdit={onEdit} onDelete={onDelete} />
    </motion.div>
  );
}

/** The chart-of-accounts categories as an indented tree or a flat list, with their dialogs. */
export default function CoaCategoriesScreen({ onBack }: { onBack: () => void }) {
  const [categories, setCategories] = useState<CoaCategory[]>([]);
  const [busy, setBusy] = useState(false);
  const [mode, setMode] = useState<ViewMode>('tree');
  const rows = useMemo(() => treeRows(buildCoaTree(categories)), [categories]);

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await prepareTable(initCoaCategoriesTable);
          setCategories(await getCoaCategories());
        },
        failure: 'خطا در دریافت لیست دستهها',
        logAs: 'Error loading categories:',
      }),
    [],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const { formOpen, editing, form, setForm, openForm, closeForm, save, deleteId, askDelete, cancelDelete, confirmDelete } = useCrudPage<CoaCategory, CoaForm>({
    emptyForm: emptyCoaForm,
    formOf: coaFormOf,
    check: checkCoaForm,
    create: (f) => createCoaCategory(...coaValuesOf(f)),
    update: (c, f) => updateCoaCategory(c.id, ...coaValuesOf(f)),
    remove: deleteCoaCategory,
    texts: {
      created: 'دسته با موفقیت ایجاد شد',
      updated: 'دسته با موفقیت بروزرسانی شد',
      createFailed: 'خطا در ایجاد دسته',
      updateFailed: 'خطا در بروزرسانی دسته',
      deleted: 'دسته با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف دسته',
      saveLog: 'Error saving category:',
      deleteLog: 'Error deleting category:',
    },
    busy: setBusy,
    reload: load,
  });

  const set = (key: keyof CoaForm) => (value: string) => setForm((f) => ({ ...f, [key]: value }));

  const modeButton = (which: ViewMode, label: string, icon: ReactNode) => (
    <button
      type="button"
      onClick={() => setMode(which)}
      className={`flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-semibold ${
        mode === which ? 'bg-purple-600 text-white shadow' : 'bg-gray-100 text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200'
      }`}
    >
      {icon}
      {label}
    </button>
  );

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-5xl flex-1">
        <PageHeader
          title="مدیریت دستهبندی حسابها (COA)"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[{ label: 'افزودن دسته جدید', onClick: () => openForm(null), variant: 'primary', icon: <Plus size={20} /> }]}
        />
        <section className="rounded-3xl bg-white p-6 shadow-lg dark:bg-gray-800">
          <div className="mb-4 flex flex-wrap items-center justify-between gap-3">
            <h2 className="text-xl font-bold text-gray-900 dark:text-white">دستهبندیها</h2>
            <div className="flex gap-2">
              {modeButton('tree', 'نمایش درختی', <FolderTree size={16} />)}
              {modeButton('flat', 'نمایش لیستی', <List size={16} />)}
            </div>
          </div>
          {categories.length === 0 ? (
            busy ? (
              <Spinner className="my-12" />
            ) : (
              <p className="py-12 text-center text-gray-500 dark:text-gray-400">هیچ دستهای ثبت نشده است</p>
            )
          ) : (
            <div className="space-y-2">
              {mode === 'tree'
                ? rows.map(({ node, depth }) => (
                    <CategoryRow key={node.id} category={node} indent={indentOf(depth)} onEdit={() => openForm(node)} onDelete={() => askDelete(node.id)} />
                  ))
                : categories.map((c) => (
                    <CategoryRow
                      key={c.id}
                      category={c}
                      indent={indentOf(0)}
                      parent={parentText(categories, c.parent_id)}
                      onEdit={() => openForm(c)}
                      onDelete={() => askDelete(c.id)}
                    />
                  ))}
            </div>
          )}
        </section>
      </div>
      <Footer />
      {formOpen && (
        <FormDialog title={editing ? 'ویرایش' : 'افزودن دسته جدید'} busy={busy} onSubmit={() => void save()} onClose={closeForm}>
          <TextField label="نام" starred required value={form.name} placeholder="نام دسته" onChange={set('name')} />
          <TextField label="کد" starred required value={form.code} placeholder="کد دسته (مثلاً 1000)" onChange={set('code')} />
          <Field label="نوع" required>
            <select required value={form.category_type} className={inputClass} onChange={(e) => set('category_type')(e.target.value)}>
              <option value="">انتخاب نوع</option>
              {coaTypes.map(([type, label]) => (
                <option key={type} value={type}>
                  {label}
                </option>
              ))}
            </select>
          </Field>
          <Field label="دسته والد">
            <select value={form.parent_id} className={inputClass} onChange={(e) => set('parent_id')(e.target.value)}>
              <option value="">بدون والد (دسته اصلی)</option>
              {parentChoices(categories, editing?.id ?? null).map((c) => (
                <option key={c.id} value={c.id}>
                  {c.code} - {c.name}
                </option>
              ))}
            </select>
          </Field>
        </FormDialog>
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این دسته اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
    </div>
  );
}
