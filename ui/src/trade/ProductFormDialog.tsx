// The products page's form: main details, price and currency, stock and unit, supplier, bar code, picture.
import { useState } from 'react';
import { Image as ImageIcon, Wand2 } from 'lucide-react';
import type { Currency } from '../commands/money';
import type { Party } from '../commands/types';
import { Field, inputClass, PicturePicker } from '../kit/formParts';
import { pickImage } from '../kit/imageFile';
import { FormModal, FormSection } from './catalogueParts';
import { randomBarCode } from './productCodes';
import type { ProductForm } from './productForm';

interface ProductFormDialogProps {
  editing: boolean;
  form: ProductForm;
  busy: boolean;
  currencies: Currency[];
  suppliers: Party[];
  onChange: (form: ProductForm) => void;
  onSubmit: () => void;
  onClose: () => void;
}

function Preview({ src, onRemove }: { src: string; onRemove: () => void }) {
  const [broken, setBroken] = useState(false);
  return (
    <span className="relative inline-block">
      {broken ? (
        <span className="flex h-32 w-32 items-center justify-center rounded-2xl bg-gray-100 p-2 text-center text-sm text-red-600 dark:bg-gray-700">خطا در بارگذاری تصویر</span>
      ) : (
        <img src={src} alt="" onError={() => setBroken(true)} className="h-32 w-32 rounded-2xl object-cover" />
      )}
      <button type="button" title="حذف تصویر" onClick={onRemove} className="absolute -left-2 -top-2 rounded-full bg-red-500 px-2 py-0.5 text-white shadow hover:bg-red-600">
        ×
      </button>
    </span>
  );
}

export default function ProductFormDialog({ editing, form, busy, currencies, suppliers, onChange, onSubmit, onClose }: ProductFormDialogProps) {
  const set = (key: keyof ProductForm) => (value: string) => onChange({ ...form, [key]: value });
  const choosePicture = async (file: File | undefined) => {
    const url = await pickImage(file);
    if (url !== null) onChange({ ...form, image_path: url });
  };

  return (
    <FormModal
      title={editing ? 'ویرایش' : 'افزودن جنس جدید'}
      subtitle={editing ? 'ویرایش اطلاعات جنس' : 'افزودن جنس جدید به سیستم'}
      busy={busy}
      width="max-w-3xl"
      onSubmit={onSubmit}
      onClose={onClose}
    >
      <FormSection title="اطلاعات اصلی">
        <Field label="نام جنس" required>
          <input required value={form.name} placeholder="نام جنس را وارد کنید" className={inputClass} onChange={(e) => set('name')(e.target.value)} />
        </Field>
        <Field label="توضیحات">
          <textarea rows={4} value={form.description} placeholder="توضیحات را وارد کنید (اختیاری)" className={inputClass} onChange={(e) => set('description')(e.target.value)} />
        </Field>
      </FormSection>
      <FormSection title="قیمت و ارز">
        <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
          <Field label="قیمت">
            <input type="number" step="0.01" dir="ltr" value={form.price} placeholder="قیمت را وارد کنید (اختیاری)" className={inputClass} onChange={(e) => set('price')(e.target.value)} />
          </Field>
          <Field label="ارز">
            <select value={form.currency_id} className={inputClass} onChange={(e) => set('currency_id')(e.target.value)}>
              <option value="">بدون ارز</option>
              {currencies.map((c) => (
                <option key={c.id} value={c.id}>
                  {c.name}
                </option>
              ))}
            </select>
          </Field>
        </div>
      </FormSection>
      <FormSection title="موجودی و واحد">
        <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
          <Field label="مقدار موجودی">
            <input
              type="number"
              step="0.01"
              dir="ltr"
              value={form.stock_quantity}
              placeholder="مقدار موجودی را وارد کنید (اختیاری)"
              className={inputClass}
              onChange={(e) => set('stock_quantity')(e.target.value)}
            />
          </Field>
          {/* The whole row, so that the long placeholder shows in full. */}
          <div className="md:col-span-2">
            <Field label="واحد">
              <input value={form.unit} placeholder="واحد را وارد کنید (مثال: کیلوگرم، عدد) (اختیاری)" className={inputClass} onChange={(e) => set('unit')(e.target.value)} />
            </Field>
          </div>
        </div>
      </FormSection>
      <FormSection title="تمویل کننده">
        <select value={form.supplier_id} className={inputClass} onChange={(e) => set('supplier_id')(e.target.value)}>
          <option value="">بدون تمویل کننده</option>
          {suppliers.map((s) => (
            <option key={s.id} value={s.id}>
              {s.full_name}
            </option>
          ))}
        </select>
      </FormSection>
      <FormSection title="بارکد">
        <div className="flex gap-2">
          <input dir="ltr" value={form.bar_code} placeholder="بارکد را وارد کنید (اختیاری)" className={`${inputClass} font-mono`} onChange={(e) => set('bar_code')(e.target.value)} />
          <button
            type="button"
            onClick={() => set('bar_code')(randomBarCode())}
            className="flex shrink-0 items-center gap-1 rounded-xl bg-purple-100 px-4 font-semibold text-purple-700 hover:bg-purple-200 dark:bg-purple-900/40 dark:text-purple-200"
          >
            <Wand2 size={16} />
            تولید خودکار
          </button>
        </div>
      </FormSection>
      <FormSection title="تصویر">
        {form.image_path ? (
          <Preview key={`${form.image_path.length}:${form.image_path.slice(-32)}`} src={form.image_path} onRemove={() => set('image_path')('')} />
        ) : (
          <PicturePicker label="انتخاب تصویر" icon={<ImageIcon size={20} />} onFile={(file) => void choosePicture(file)} />
        )}
      </FormSection>
    </FormModal>
  );
}
