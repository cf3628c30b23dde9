// The small pieces the users, profile and company forms share.
import type { ReactNode } from 'react';
import { ArrowRight } from 'lucide-react';
import './formParts.css';

export const inputClass =
  'w-full rounded-xl border border-gray-300 bg-white px-4 py-3 text-gray-900 focus:border-purple-500 focus:outline-none focus:ring-2 focus:ring-purple-500/30 dark:border-gray-600 dark:bg-gray-700 dark:text-white';

/** A labelled field; a required one carries a red "*". */
export function Field({ label, required, children }: { label: string; required?: boolean; children: ReactNode }) {
  return (
    <div>
      <span className="mb-2 block text-sm font-medium text-gray-700 dark:text-gray-300">
        {label}
        {required && <span className="mr-1 text-red-500">*</span>}
      </span>
      {children}
    </div>
  );
}

interface TextFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  type?: string;
  dir?: 'ltr' | 'rtl';
  required?: boolean;
  /** Number inputs' limits. */
  step?: string;
  min?: number;
  max?: number;
  readOnly?: boolean;
  /** Shows the red "*" beside the label. */
  starred?: boolean;
  className?: string;
}

/** A labelled one-line input. */
export function TextField({ label, onChange, starred, className = '', ...input }: TextFieldProps) {
  return (
    <Field label={label} required={starred}>
      <input {...input} className={`${inputClass} ${className}`} onChange={(e) => onChange(e.target.value)} />
    </Field>
  );
}

export function BackButton({ label, onBack }: { label: string; onBack: () => void }) {
  return (
    <button
      type="button"
      onClick={onBack}
      className="mb-6 flex items-center gap-2 rounded-2xl bg-white px-5 py-3 font-semibold text-purple-700 shadow hover:shadow-lg dark:bg-gray-800 dark:text-purple-300"
    >
      <ArrowRight size={18} />
      {label}
    </button>
  );
}

export function CancelButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="rounded-xl bg-gray-100 px-6 py-3 font-semibold text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200"
    >
      {label}
    </button>
  );
}

interface BusyButtonProps {
  busy: boolean;
  label: string;
  /** What the button says while busy; its label when not given. */
  busyLabel?: string;
  icon: ReactNode;
  gradient: string;
  type?: 'submit' | 'button';
  onClick?: () => void;
}

/** A button that is disabled and turns a spinner while its work runs. */
export function BusyButton({ busy, label, busyLabel, icon, gradient, type = 'submit', onClick }: BusyButtonProps) {
  return (
    <button
      type={type}
      disabled={busy}
      onClick={onClick}
      className={`flex items-center gap-2 rounded-xl bg-gradient-to-r px-6 py-3 font-semibold text-white shadow disabled:opacity-60 ${gradient}`}
    >
      {busy ? <span className="h-5 w-5 animate-spin rounded-full border-2 border-white border-t-transparent" /> : icon}
      {busy ? (busyLabel ?? label) : label}
    </button>
  );
}

/** A picture on the form with the small "×" that removes it. */
export function RemovablePicture({ src, className, onRemove }: { src: string; className: string; onRemove: () => void }) {
  return (
    <span className="relative inline-block">
      <img src={src} alt="" className={`${className} object-cover`} />
      <button type="button" onClick={onRemove} className="absolute -left-2 -top-2 rounded-full bg-red-500 p-1 text-white shadow hover:bg-red-600">
        ×
      </button>
    </span>
  );
}

/** The dashed picker shown while a form has no picture. */
export function PicturePicker({ label, icon, onFile }: { label: string; icon: ReactNode; onFile: (file: File | undefined) => void }) {
  return (
    <label className="flex w-fit cursor-pointer items-center gap-3 rounded-2xl border-2 border-dashed border-gray-300 px-6 py-4 text-gray-500 hover:border-purple-400 dark:border-gray-600 dark:text-gray-400">
      {icon}
      {label}
      <input type="file" accept="image/*" className="hidden" onChange={(e) => onFile(e.target.files?.[0])} />
    </label>
  );
}

/** The centred spinner a page shows while it loads. */
export function PageSpinner() {
  return (
    <div className="flex min-h-screen items-center justify-center bg-gray-50 dark:bg-gray-900">
      <div className="h-12 w-12 animate-spin rounded-full border-4 border-purple-600 border-t-transparent" role="progressbar" />
    </div>
  );
}

export const pageBackground =
  'flex min-h-screen flex-col bg-gradient-to-br from-gray-50 via-purple-50/40 to-blue-50/40 p-6 dark:from-gray-900 dark:via-gray-900 dark:to-gray-800';
