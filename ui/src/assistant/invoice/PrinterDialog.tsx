// The thermal printer's address, asked for before a print.
import { TextField } from '../../kit/formParts';
import { invoiceTexts as t } from '../../kit/invoice/invoiceTexts';

export interface PrinterDialogProps {
  ip: string;
  port: string;
  remember: boolean;
  printing: boolean;
  onIp: (value: string) => void;
  onPort: (value: string) => void;
  onRemember: (value: boolean) => void;
  onPrint: () => void;
  onCancel: () => void;
}

export default function PrinterDialog(props: PrinterDialogProps) {
  const cancel = () => {
    if (!props.printing) props.onCancel();
  };
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4" onClick={cancel}>
      <div
        role="dialog"
        aria-label={t.dialogTitle}
        className="w-full max-w-md rounded-2xl bg-white p-6 shadow-2xl dark:bg-gray-800 dark:text-gray-100"
        onClick={(event) => event.stopPropagation()}
      >
        <h2 className="mb-5 text-lg font-bold text-gray-900 dark:text-white">{t.dialogTitle}</h2>
        <div className="space-y-4">
          <TextField label={t.ipLabel} starred value={props.ip} onChange={props.onIp} placeholder={t.ipPlaceholder} dir="ltr" />
          <TextField label={t.portLabel} value={props.port} onChange={props.onPort} placeholder={t.portPlaceholder} dir="ltr" />
          <label className="flex items-center gap-2 text-sm text-gray-700 dark:text-gray-300">
            <input type="checkbox" checked={props.remember} onChange={(event) => props.onRemember(event.target.checked)} />
            {t.remember}
          </label>
        </div>
        <div className="mt-6 flex justify-end gap-3">
          <button
            type="button"
            onClick={cancel}
            disabled={props.printing}
            className="rounded-xl bg-gray-100 px-5 py-2 font-semibold text-gray-700 hover:bg-gray-200 disabled:opacity-50 dark:bg-gray-700 dark:text-gray-200"
          >
            {t.cancel}
          </button>
          <button
            type="button"
            onClick={props.onPrint}
            disabled={props.printing || props.ip.trim() === ''}
            className="rounded-xl bg-slate-800 px-5 py-2 font-semibold text-white hover:bg-slate-900 disabled:opacity-50"
          >
            {props.printing ? t.printing : t.print}
          </button>
        </div>
      </div>
    </div>
  );
}
