// The pieces the units, products, services and party pages share: the dialog frame, row buttons
// and the letter tile.
import type { FormEvent, ReactNode } from 'react';
import { motion } from 'framer-motion';
import { Save } from 'lucide-react';
import { BusyButton, CancelButton } from '../kit/formParts';
import { keepClearMark } from '../kit/components/keepClear';
import { formatNumber } from '../kit/format';

/** A money figure as the party pages and statements show it: grouped, at most three decimals, " افغانی". */
export const afghani = (value: number) => `${formatNumber(value)} افغانی`;

const backdrop = 'fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm';

/** A card over a dimmed page; a click on the dimmed part closes it. */
export function Modal({ onClose, width = 'max-w-xl', children }: { onClose: () => void; width?: string; children: ReactNode }) {
  return (
    <div className={backdrop} onClick={onClose}>
      <motion.div
        dir="rtl"
        role="dialog"
        initial={{ opacity: 0, scale: 0.95 }}
        animate={{ opacity: 1, scale: 1 }}
        onClick={(e) => e.stopPropagation()}
        className={`max-h-[90vh] w-full overflow-y-auto rounded-3xl bg-white p-8 shadow-2xl dark:bg-gray-800 dark:text-gray-100 ${width}`}
      >
        {children}
      </motion.div>
    </div>
  );
}

export function DialogHead({ title, subtitle }: { title: string; subtitle?: string }) {
  return (
    <div className="mb-6">
      <h2 className="text-2xl font-bold text-gray-900 dark:text-white">{title}</h2>
      {subtitle && <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">{subtitle}</p>}
    </div>
  );
}

interface FormModalProps {
  title: string;
  subtitle?: string;
  busy: boolean;
  /** Whether "ذخیره" waits while busy (it shows a spinner either way). */
  lockWhileBusy?: boolean;
  submitLabel?: string;
  width?: string;
  onSubmit: () => void;
  onClose: () => void;
  children: ReactNode;
}

/** A form in a modal with "لغو" and "ذخیره"; the web view's own field checks run before `onSubmit`. */
export function FormModal({ title, subtitle, busy, lockWhileBusy = true, submitLabel = 'ذخیره', width, onSubmit, onClose, children }: FormModalProps) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <Modal onClose={onClose} width={width}>
      <DialogHead title={title} subtitle={subtitle} />
      <form onSubmit={submit} className="space-y-5">
        {children}
        <div {...keepClearMark} className="flex justify-end gap-3 pt-2">
          <CancelButton label="لغو" onClick={onClose} />
          {lockWhileBusy ? (
            <BusyButton busy={busy} label={submitLabel} icon={<Save size={18} />} gradient="from-purple-600 to-blue-600" />
          ) : (
            <button type="submit" className="flex items-center gap-2 rounded-xl bg-gradient-to-r from-purple-600 to-blue-600 px-6 py-3 font-semibold text-white shadow">
              <Save size={18} />
              {submitLabel}
            </button>
          )}
        </div>
      </form>
    </Modal>
  );
}

export interface RowButton {
  title: string;
  icon: ReactNode;
  colour: string;
  onClick: () => void;
  disabled?: boolean;
}

/** The icon buttons of a row or a card, each named by its title. */
export function RowButtons({ buttons }: { buttons: RowButton[] }) {
  return (
    <div className="flex flex-wrap items-center justify-center gap-2">
      {buttons.map((b) => (
        <button
          key={b.title}
          type="button"
          title={b.title}
          disabled={b.disabled}
          onClick={b.onClick}
          className={`rounded-lg p-2 text-white shadow disabled:opacity-40 ${b.colour}`}
        >
          {b.icon}
        </button>
      ))}
    </div>
  );
}

/** The first letter of a name on a coloured tile (round for people, square for things). */
export function LetterTile({ name, gradient, size = 'h-10 w-10 text-base', round = true }: { name: string; gradient: string; size?: string; round?: boolean }) {
  return (
    <span className={`${size} ${round ? 'rounded-full' : 'rounded-xl'} flex shrink-0 items-center justify-center bg-gradient-to-br font-bold text-white ${gradient}`}>
      {name.charAt(0)}
    </span>
  );
}

/** A section heading inside a form. */
export function FormSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <fieldset className="space-y-4 rounded-2xl border border-gray-200 p-4 dark:border-gray-700">
      <legend className="px-2 text-sm font-bold text-purple-700 dark:text-purple-300">{title}</legend>
      {children}
    </fieldset>
  );
}
