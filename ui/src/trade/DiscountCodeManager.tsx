import { useState } from 'react';
import toast from 'react-hot-toast';
import { X } from 'lucide-react';
import { createDiscountCode, deleteDiscountCode, getDiscountCodes, updateDiscountCode, type DiscountCode } from '../commands/sales';
import { inputClass } from '../kit/formParts';
import { runAction } from '../kit/runAction';
import { numberOr0 } from '../kit/numberText';
import NameText from '../kit/components/NameText';

export interface CodeForm {
  code: string;
  type: string;
  value: number;
  min_purchase: number;
  valid_from: string;
  valid_to: string;
  max_uses: string;
}

export const emptyCodeForm = (): CodeForm => ({ code: '', type: 'percent', value: 0, min_purchase: 0, valid_from: '', valid_to: '', max_uses: '' });

const codeFormOf = (c: DiscountCode): CodeForm => ({
  code: c.code,
  type: c.type,
  value: c.value,
  min_purchase: c.min_purchase,
  valid_from: c.valid_from ?? '',
  valid_to: c.valid_to ?? '',
  max_uses: c.max_uses === null ? '' : String(c.max_uses),
});

interface DiscountCodeManagerProps {
  codes: DiscountCode[];
  setCodes: (codes: DiscountCode[]) => void;
  form: CodeForm;
  setForm: (form: CodeForm) => void;
  busy: boolean;
  setBusy: (busy: boolean) => void;
  onClose: () => void;
}

/** Opens the dialog with the codes loaded, or says why it cannot. */
export async function loadDiscountCodes(): Promise<DiscountCode[] | null> {
  try {
    return await getDiscountCodes();
  } catch (err) {
    console.error('Error loading discount codes:', err);
    toast.error('خطا در دریافت کدهای تخفیف');
    return null;
  }
}

/** The discount codes the sale form applies: a form to add or edit one, and the list with edit and delete. */
export default function DiscountCodeManager({ codes, setCodes, form, setForm, busy, setBusy, onClose }: DiscountCodeManagerProps) {
  const [edited, setEdited] = useState<DiscountCode | null>(null);
  const [pending, setPending] = useState<number | null>(null);

  const reload = async () => {
    const list = await loadDiscountCodes();
    if (list) setCodes(list);
  };
  const reset = () => {
    setEdited(null);
    setForm(emptyCodeForm());
  };

  const save = () =>
    runAction({
      problem: form.code.trim() ? null : 'کد تخفیف الزامی است',
      busy: setBusy,
      work: () => {
        const payload = {
          code: form.code,
          type: form.type,
          value: numberOr0(form.value),
          min_purchase: numberOr0(form.min_purchase),
          valid_from: form.valid_from.trim() || null,
          valid_to: form.valid_to.trim() || null,
          max_uses: form.max_uses === '' ? null : Number(form.max_uses),
        };
        return edited ? updateDiscountCode(edited.id, payload) : createDiscountCode(payload);
      },
      success: edited ? 'کد تخفیف بروزرسانی شد' : 'کد تخفیف ثبت شد',
      // The command's own text, when it sends one, says more than the general one.
      failure: (err) => (typeof err === 'string' && err ? err : 'خطا در ذخیره کد تخفیف'),
      after: () => {
        reset();
        return reload();
      },
    });

  const remove = (id: number) =>
    runAction({
      busy: setBusy,
      work: () => deleteDiscountCode(id),
      success: 'کد تخفیف حذف شد',
      failure: 'خطا در حذف کد تخفیف',
      logAs: 'Error deleting discount code:',
      after: async () => {
        setPending(null);
        await reload();
        if (edited?.id === id) reset();
      },
    });

  const close = () => {
    setEdited(null);
    setPending(null);
    onClose();
  };
  const field = (label: string, input: React.ReactNode) => (
    <label className="block">
      <span className="mb-1 block text-sm text-gray-700 dark:text-gray-300">{label}</span>
      {input}
    </label>
  );

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm" onClick={close}>
      <div dir="rtl" role="dialog" onClick={(e) => e.stopPropagation()} className="flex max-h-[90vh] w-full max-w-5xl flex-col rounded-3xl bg-white shadow-2xl dark:bg-gray-800 dark:text-gray-100">
        <div className="flex items-center justify-between border-b p-5 dark:border-gray-700">
          <h2 className="text-2xl font-bold text-gray-900 dark:text-white">مدیریت کدهای تخفیف</h2>
          <button type="button" title="بستن" onClick={close} className="rounded-xl bg-gray-200 p-2 dark:bg-gray-700">
            <X size={18} />
          </button>
        </div>
        <div className="overflow-y-auto p-5">
          <form
            onSubmit={(e) => {
              e.preventDefault();
              void save();
            }}
            className="mb-6 rounded-2xl border border-gray-200 p-4 dark:border-gray-700"
          >
            <h3 className="mb-3 font-bold">{edited ? 'ویرایش' : 'افزودن کد تخفیف'}</h3>
            <div className="grid grid-cols-1 gap-3 md:grid-cols-4">
              {field('کد تخفیف', <input name="code" dir="ltr" disabled={!!edited} value={form.code} placeholder="مثلاً SUMMER20" onChange={(e) => setForm({ ...form, code: e.target.value })} className={inputClass} />)}
              {field(
                'نوع تخفیف',
                <select name="type" value={form.type} onChange={(e) => setForm({ ...form, type: e.target.value })} className={inputClass}>
                  <option value="percent">درصد</option>
                  <option value="fixed">مبلغ ثابت</option>
                </select>,
              )}
              {field('تخفیف', <input name="value" type="number" step="0.01" min={0} value={form.value === 0 ? '' : form.value} onChange={(e) => setForm({ ...form, value: numberOr0(e.target.value) })} className={inputClass} />)}
              {field('حداقل خرید', <input name="minPurchase" type="number" step="0.01" min={0} value={form.min_purchase === 0 ? '' : form.min_purchase} onChange={(e) => setForm({ ...form, min_purchase: numberOr0(e.target.value) })} className={inputClass} />)}
              {field('اعتبار از', <input name="validFrom" type="date" dir="ltr" value={form.valid_from} onChange={(e) => setForm({ ...form, valid_from: e.target.value })} className={inputClass} />)}
              {field('اعتبار تا', <input name="validTo" type="date" dir="ltr" value={form.valid_to} onChange={(e) => setForm({ ...form, valid_to: e.target.value })} className={inputClass} />)}
              {field('حداکثر استفاده', <input name="maxUses" type="number" min={1} placeholder="نامحدود" value={form.max_uses} onChange={(e) => setForm({ ...form, max_uses: e.target.value })} className={inputClass} />)}
            </div>
            <div className="mt-4 flex gap-2">
              <button type="submit" disabled={busy} className="rounded-xl bg-purple-600 px-5 py-2 text-white hover:bg-purple-700 disabled:opacity-50">
                {busy ? '...' : edited ? 'ذخیره' : 'افزودن کد تخفیف'}
              </button>
              {edited && (
                <button type="button" onClick={reset} className="rounded-xl bg-gray-200 px-5 py-2 dark:bg-gray-700">
                  لغو
                </button>
              )}
            </div>
          </form>

          <h3 className="mb-3 font-bold">لیست کدهای تخفیف</h3>
          {codes.length === 0 ? (
            <p className="text-gray-500">هیچ کد تخفیفی ثبت نشده است</p>
          ) : (
            <table className="w-full text-sm">
              <thead>
                <tr className="bg-gray-100 dark:bg-gray-700">
                  {['کد', 'نوع', 'مقدار', 'حداقل خرید', 'تعداد استفاده', 'عملیات'].map((h) => (
                    <th key={h} className="p-2 text-right">
                      {h}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {codes.map((c) => (
                  <tr key={c.id} data-code={c.code} className="border-b dark:border-gray-700">
                    <td className="p-2 font-mono">
                      <NameText text={c.code} ltr className="text-right" />
                    </td>
                    <td className="p-2">{c.type === 'percent' ? 'درصد' : 'مبلغ ثابت'}</td>
                    <td className="p-2">{c.type === 'percent' ? `${c.value}%` : c.value.toLocaleString('en-US')}</td>
                    <td className="p-2">{c.min_purchase.toLocaleString('en-US')}</td>
                    <td className="p-2" data-uses>
                      {c.max_uses === null ? c.use_count : `${c.use_count} / ${c.max_uses}`}
                    </td>
                    <td className="p-2">
                      {pending === c.id ? (
                        <span className="flex items-center gap-2">
                          آیا از حذف این کد تخفیف اطمینان دارید؟
                          <button type="button" onClick={() => void remove(c.id)} className="rounded-lg bg-red-600 px-2 py-1 text-white">
                            بله، حذف
                          </button>
                          <button type="button" onClick={() => setPending(null)} className="rounded-lg bg-gray-200 px-2 py-1 dark:bg-gray-700">
                            لغو
                          </button>
                        </span>
                      ) : (
                        <span className="flex gap-2">
                          <button
                            type="button"
                            onClick={() => {
                              setEdited(c);
                              setForm(codeFormOf(c));
                            }}
                            className="rounded-lg bg-blue-500 px-2 py-1 text-white"
                          >
                            ویرایش
                          </button>
                          <button type="button" onClick={() => setPending(c.id)} className="rounded-lg bg-red-500 px-2 py-1 text-white">
                            حذف
                          </button>
                        </span>
                      )}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </div>
      </div>
    </div>
  );
}
