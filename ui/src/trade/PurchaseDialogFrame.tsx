// The card the purchase dialogs sit in: a dimmed backdrop that closes it, a heading and its line.
import type { ReactNode } from 'react';
import { motion } from 'framer-motion';
import { X } from 'lucide-react';

interface PurchaseDialogFrameProps {
  title: string;
  subtitle?: string;
  width?: string;
  /** Beside the close button, at the heading's end. */
  headerActions?: ReactNode;
  onClose: () => void;
  children: ReactNode;
}

export default function PurchaseDialogFrame({ title, subtitle, width = 'max-w-4xl', headerActions, onClose, children }: PurchaseDialogFrameProps) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm" onClick={onClose}>
      <motion.div
        dir="rtl"
        initial={{ opacity: 0, scale: 0.95 }}
        animate={{ opacity: 1, scale: 1 }}
        onClick={(e) => e.stopPropagation()}
        className={`max-h-[90vh] w-full overflow-y-auto rounded-3xl bg-white p-8 shadow-2xl dark:bg-gray-800 dark:text-gray-100 ${width}`}
      >
        <div className="mb-6 flex items-start justify-between gap-4">
          <div className="min-w-0">
            <h2 className="text-2xl font-bold text-gray-900 dark:text-white">{title}</h2>
            {subtitle && <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">{subtitle}</p>}
          </div>
          <div className="flex items-center gap-2">
            {headerActions}
            <button type="button" title="بستن" onClick={onClose} className="rounded-lg p-2 text-gray-500 hover:bg-gray-100 dark:hover:bg-gray-700">
              <X size={20} />
            </button>
          </div>
        </div>
        {children}
      </motion.div>
    </div>
  );
}

export const sectionClass = 'space-y-4 rounded-2xl border border-gray-200 p-5 dark:border-gray-700';
export const smallInput =
  'w-full rounded-lg border border-gray-300 bg-white px-3 py-2 text-sm text-gray-900 focus:border-purple-500 focus:outline-none dark:border-gray-600 dark:bg-gray-700 dark:text-white';

export function SectionTitle({ title, hint, required }: { title: string; hint?: string; required?: boolean }) {
  return (
    <div>
      <h3 className="text-lg font-bold text-gray-900 dark:text-white">
        {title}
        {required && <span className="mr-1 text-red-500">*</span>}
      </h3>
      {hint && <p className="text-xs text-gray-500 dark:text-gray-400">{hint}</p>}
    </div>
  );
}

/** A small labelled control of a line or a payment. */
export function SmallField({ label, className, children }: { label: string; className?: string; children: ReactNode }) {
  return (
    <div className={className}>
      <span className="mb-1 block text-xs font-medium text-gray-600 dark:text-gray-300">{label}</span>
      {children}
    </div>
  );
}
