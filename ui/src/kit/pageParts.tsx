// The search box, row buttons, form card and delete question the list pages share.
import type { FormEvent, ReactNode } from 'react';
import { motion } from 'framer-motion';
import { AlertTriangle, Edit, Save, Search, Trash2 } from 'lucide-react';
import { BusyButton, CancelButton } from './formParts';
import { keepClearMark } from './components/keepClear';

export function SearchBox({ value, placeholder, onChange }: { value: string; placeholder: string; onChange: (text: string) => void }) {
  return (
    <div className="relative mb-6 max-w-xl">
      <Search size={20} className="absolute right-4 top-1/2 -translate-y-1/2 text-gray-400" />
      <input
        value={value}
        onChange={(e) => onChange(e.target.value)}
        placeholder={placeholder}
        className="w-full rounded-2xl border border-gray-200 bg-white py-3 pl-4 pr-12 text-gray-900 shadow focus:border-purple-500 focus:outline-none focus:ring-2 focus:ring-purple-500/30 dark:border-gray-700 dark:bg-gray-800 dark:text-white"
      />
    </div>
  );
}

const iconButton = 'rounded-lg p-2 text-white shadow disabled:opacity-40';

/** The edit and delete buttons of a row or a card. */
export function EditDeleteButtons({ onEdit, onDelete }: { onEdit: () => void; onDelete: () => void }) {
  return (
    <div className="flex items-center justify-center gap-2">
      <button type="button" title="ویرایش" onClick={onEdit} className={`${iconButton} bg-blue-500 hover:bg-blue-600`}>
        <Edit size={16} />
      </button>
      <button type="button" title="حذف" onClick={onDelete} className={`${iconButton} bg-red-500 hover:bg-red-600`}>
        <Trash2 size={16} />
      </button>
    </div>
  );
}

const backdrop = 'fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm';
const appear = { initial: { opacity: 0, scale: 0.95 }, animate: { opacity: 1, scale: 1 } };

interface FormDialogProps {
  title: string;
  busy: boolean;
  wide?: boolean;
  onSubmit: () => void;
  onClose: () => void;
  children: ReactNode;
}

/** The record/edit card: a form with "لغو" and "ذخیره"; a click beside the card closes it. */
export function FormDialog({ title, busy, wide, onSubmit, onClose, children }: FormDialogProps) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <div className={backdrop} onClick={onClose}>
      <motion.div
        dir="rtl"
        {...appear}
        onClick={(e) => e.stopPropagation()}
        className={`max-h-[90vh] w-full overflow-y-auto rounded-3xl bg-white p-8 shadow-2xl dark:bg-gray-800 dark:text-gray-100 ${wide ? 'max-w-3xl' : 'max-w-xl'}`}
      >
        <h2 className="mb-6 text-2xl font-bold text-gray-900 dark:text-white">{title}</h2>
        <form onSubmit={submit} className="space-y-5">
          {children}
          <div {...keepClearMark} className="flex justify-end gap-3 pt-2">
            <CancelButton label="لغو" onClick={onClose} />
            <BusyButton busy={busy} label="ذخیره" icon={<Save size={18} />} gradient="from-purple-600 to-blue-600" />
          </div>
        </form>
      </motion.div>
    </div>
  );
}

// The warning triangle shakes briefly every few seconds, a few times, then rests.
const shake = { rotate: [0, -12, 12, -8, 8, 0] };
const shakeTiming = { duration: 0.6, repeat: 3, repeatDelay: 2.5 };

/** The question before a deletion. */
export function DeleteConfirm({ message, busy, onConfirm, onClose }: { message: string; busy: boolean; onConfirm: () => void; onClose: () => void }) {
  return (
    <div className={backdrop} onClick={onClose}>
      <motion.div dir="rtl" {...appear} onClick={(e) => e.stopPropagation()} className="w-full max-w-md rounded-3xl bg-white p-8 text-center shadow-2xl dark:bg-gray-800 dark:text-gray-100">
        <span className="mx-auto mb-4 flex h-16 w-16 items-center justify-center rounded-full bg-gradient-to-br from-red-500 to-pink-500 text-white">
          <motion.span animate={shake} transition={shakeTiming}>
            <AlertTriangle size={32} />
          </motion.span>
        </span>
        <h3 className="mb-2 text-xl font-bold text-gray-900 dark:text-white">حذف</h3>
        <p className="mb-6 text-gray-600 dark:text-gray-300">{message}</p>
        <div className="flex justify-center gap-3">
          <CancelButton label="لغو" onClick={onClose} />
          <BusyButton type="button" busy={busy} label="حذف" busyLabel="در حال حذف..." icon={<Trash2 size={18} />} gradient="from-red-600 to-pink-600" onClick={onConfirm} />
        </div>
      </motion.div>
    </div>
  );
}
