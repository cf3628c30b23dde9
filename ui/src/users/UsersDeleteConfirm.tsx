import { motion } from 'framer-motion';
import { AlertTriangle, Trash2 } from 'lucide-react';
import { usersTexts as t } from './usersTexts';
import { BusyButton, CancelButton } from '../kit/formParts';

/** The question before an account is deleted. */
export default function UsersDeleteConfirm({ busy, onConfirm, onClose }: { busy: boolean; onConfirm: () => void; onClose: () => void }) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/70 p-4 backdrop-blur-sm" onClick={onClose}>
      <motion.div
        dir="rtl"
        initial={{ opacity: 0, scale: 0.9 }}
        animate={{ opacity: 1, scale: 1 }}
        onClick={(e) => e.stopPropagation()}
        className="w-full max-w-md rounded-3xl bg-white p-8 text-center shadow-2xl dark:bg-gray-800 dark:text-gray-100"
      >
        <span className="mx-auto mb-4 flex h-16 w-16 animate-pulse items-center justify-center rounded-full bg-red-100 text-red-600 dark:bg-red-900/40 dark:text-red-400">
          <AlertTriangle size={32} />
        </span>
        <h3 className="mb-2 text-xl font-bold text-gray-900 dark:text-white">{t.delete}</h3>
        <p className="mb-6 text-gray-600 dark:text-gray-300">{t.confirmDelete}</p>
        <div className="flex justify-center gap-3">
          <CancelButton label={t.cancel} onClick={onClose} />
          <BusyButton type="button" busy={busy} label={t.delete} busyLabel="در حال حذف..." icon={<Trash2 size={18} />} gradient="from-red-600 to-pink-600" onClick={onConfirm} />
        </div>
      </motion.div>
    </div>
  );
}
