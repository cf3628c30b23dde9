// The expense-type list and the expense-type form of the expenses page.
import { motion } from 'framer-motion';
import { Edit, Plus, Trash2 } from 'lucide-react';
import type { ExpenseType } from '../commands/expenses';
import { CancelButton, TextField } from '../kit/formParts';
import { FormDialog } from '../kit/pageParts';
import NameText from '../kit/components/NameText';

const backdrop = 'fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm';

interface TypeListProps {
  types: ExpenseType[];
  onAdd: () => void;
  onEdit: (type: ExpenseType) => void;
  onDelete: (type: ExpenseType) => void;
  onClose: () => void;
}

export function ExpenseTypeList({ types, onAdd, onEdit, onDelete, onClose }: TypeListProps) {
  return (
    <div className={backdrop} onClick={onClose}>
      <motion.div
        dir="rtl"
        initial={{ opacity: 0, scale: 0.95 }}
        animate={{ opacity: 1, scale: 1 }}
        onClick={(e) => e.stopPropagation()}
        className="max-h-[90vh] w-full max-w-2xl overflow-y-auto rounded-3xl bg-white p-8 shadow-2xl dark:bg-gray-800 dark:text-gray-100"
      >
        <div className="mb-6 flex flex-wrap items-center justify-between gap-3">
          <h2 className="text-2xl font-bold text-gray-900 dark:text-white">مدیریت انواع مصارف</h2>
          <button
            type="button"
            onClick={onAdd}
            className="flex items-center gap-2 rounded-xl bg-gradient-to-r from-purple-600 to-blue-600 px-4 py-2 font-semibold text-white shadow"
          >
            <Plus size={18} />
            افزودن نوع مصارف جدید
          </button>
        </div>
        {types.length === 0 ? (
          <p className="py-8 text-center text-gray-500 dark:text-gray-400">هیچ نوع مصارفی ثبت نشده است</p>
        ) : (
          <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
            {types.map((t) => (
              <div key={t.id} className="flex items-center justify-between gap-2 rounded-2xl border border-gray-200 p-4 dark:border-gray-700">
                <NameText text={t.name} className="font-semibold text-gray-900 dark:text-white" />
                <div className="flex shrink-0 gap-2">
                  <button type="button" onClick={() => onEdit(t)} className="flex items-center gap-1 rounded-lg bg-blue-500 px-3 py-1.5 text-sm text-white hover:bg-blue-600">
                    <Edit size={14} />
                    ویرایش
                  </button>
                  <button type="button" onClick={() => onDelete(t)} className="flex items-center gap-1 rounded-lg bg-red-500 px-3 py-1.5 text-sm text-white hover:bg-red-600">
                    <Trash2 size={14} />
                    حذف
                  </button>
                </div>
              </div>
            ))}
          </div>
        )}
        <div className="mt-6 flex justify-end">
          <CancelButton label="لغو" onClick={onClose} />
        </div>
      </motion.div>
    </div>
  );
}

interface TypeFormProps {
  editing: boolean;
  name: string;
  busy: boolean;
  onName: (name: string) => void;
  onSave: () => void;
  onClose: () => void;
}

export function ExpenseTypeForm({ editing, name, busy, onName, onSave, onClose }: TypeFormProps) {
  return (
    <FormDialog title={editing ? 'ویرایش نوع مصارف' : 'افزودن نوع مصارف جدید'} busy={busy} onSubmit={onSave} onClose={onClose}>
      <TextField label="نام نوع مصارف" starred required value={name} placeholder="نام نوع مصارف را وارد کنید" onChange={onName} />
    </FormDialog>
  );
}
