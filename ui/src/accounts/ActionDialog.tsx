// A form card whose submit button names its action ("واریز", "برداشت"), for the money dialogs.
import type { FormEvent, ReactNode } from 'react';
import { motion } from 'framer-motion';
import { Check, X } from 'lucide-react';
import { BusyButton, CancelButton } from '../kit/formParts';
import { keepClearMark } from '../kit/components/keepClear';

interface ActionDialogProps {
  title: string;
  action: string;
  busy: boolean;
  wide?: boolean;
  /** Given, the title carries a close button of that name. */
  closeLabel?: string;
  onSubmit: () => void;
  onClose: () => void;
  children: ReactNode;
}

/** A click beside the card, "لغو" or the title's close button (when named) closes it. */
export default function ActionDialog({ title, action, busy, wide, closeLabel, onSubmit, onClose, children }: ActionDialogProps) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm" onClick={onClose}>
      <motion.div
        dir="rtl"
        initial={{ opacity: 0, scale: 0.95 }}
        animate={{ opacity: 1, scale: 1 }}
        onClick={(e) => e.stopPropagation()}
        className={`max-h-[90vh] w-full overflow-y-auto rounded-3xl bg-white p-8 shadow-2xl dark:bg-gray-800 dark:text-gray-100 ${wide ? 'max-w-5xl' : 'max-w-xl'}`}
      >
        <div className="mb-6 flex items-start justify-between gap-4">
          <h2 className="text-2xl font-bold text-gray-900 dark:text-white">{title}</h2>
          {closeLabel && (
            <button type="button" title={closeLabel} onClick={onClose} className="rounded-xl bg-gray-100 p-2 text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200">
              <X size={20} />
            </button>
          )}
        </div>
        <form onSubmit={submit} className="space-y-5">
          {children}
          <div {...keepClearMark} className="flex justify-end gap-3 pt-2">
            <CancelButton label="لغو" onClick={onClose} />
            <BusyButton busy={busy} label={action} icon={<Check size={18} />} gradient="from-purple-600 to-blue-600" />
          </div>
        </form>
      </motion.div>
    </div>
  );
}
