// The lines of the purchase form: two rows of fields per line, then the form's total.
import { Trash2 } from 'lucide-react';
import type { Product, Unit } from '../commands/types';
import DatePicker from '../kit/components/DatePicker';
import SearchableSelect from '../kit/components/SearchableSelect';
import { formatNumber } from '../kit/format';
import { SectionTitle, SmallField, sectionClass, smallInput } from './PurchaseDialogFrame';
import { lineTotal, showsWholesale, type PurchaseLineForm } from './purchaseForm';

interface PurchaseLinesProps {
  lines: PurchaseLineForm[];
  products: Product[];
  units: Unit[];
  total: number;
  onAdd: () => void;
  onChange: (index: number, line: PurchaseLineForm) => void;
  onRemove: (index: number) => void;
}

const productLabel = (p: Product) => (p.bar_code ? `${p.name} (${p.bar_code})` : p.name);

function NumberInput({ value, onChange }: { value: string; onChange: (text: string) => void }) {
  return <input type="number" step="0.01" dir="ltr" value={value} className={smallInput} onChange={(e) => onChange(e.target.value)} />;
}

export default function PurchaseLines({ lines, products, units, total, onAdd, onChange, onRemove }: PurchaseLinesProps) {
  return (
    <section className={sectionClass}>
      <div className="flex items-center justify-between gap-4">
        <SectionTitle title="آیتمها" hint="محصولات و مقادیر خریداری شده" required />
        <button type="button" onClick={onAdd} className="rounded-xl bg-purple-600 px-4 py-2 text-sm font-semibold text-white hover:bg-purple-700">
          + افزودن آیتم
        </button>
      </div>
      {lines.map((line, n) => {
        const set = (key: keyof PurchaseLineForm) => (value: string | number) => onChange(n, { ...line, [key]: value });
        return (
          <div key={n} data-line={n + 1} className="space-y-3 rounded-xl bg-gray-50 p-4 dark:bg-gray-900/40">
            <div className="grid grid-cols-2 items-end gap-3 md:grid-cols-6">
              <div className="md:col-span-2">
                <SmallField label="محصول">
                  <SearchableSelect
                    options={products}
                    value={line.product_id}
                    onChange={(id) => set('product_id')(Number(id))}
                    getOptionLabel={productLabel}
                    getOptionValue={(p) => p.id}
                    placeholder="انتخاب محصول"
                    searchPlaceholder="جستجوی محصول (نام یا بارکد)"
                  />
                </SmallField>
              </div>
              <SmallField label="واحد">
                <select value={line.unit_id} className={smallInput} onChange={(e) => set('unit_id')(Number(e.target.value))}>
                  <option value={0}>انتخاب واحد</option>
                  {units.map((u) => (
                    <option key={u.id} value={u.id}>
                      {u.name}
                    </option>
                  ))}
                </select>
              </SmallField>
              <SmallField label="قیمت واحد">
                <NumberInput value={line.per_price} onChange={set('per_price')} />
              </SmallField>
              <SmallField label="مقدار">
                <NumberInput value={line.amount} onChange={set('amount')} />
              </SmallField>
              <div className="flex items-end gap-2">
                <SmallField label="جمع کل">
                  <input readOnly dir="ltr" value={formatNumber(lineTotal(line))} className={`${smallInput} bg-gray-100 dark:bg-gray-800`} />
                </SmallField>
                <button type="button" title="حذف" onClick={() => onRemove(n)} className="mb-0.5 rounded-lg bg-red-500 p-2 text-white hover:bg-red-600">
                  <Trash2 size={16} />
                </button>
              </div>
            </div>
            <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
              <SmallField label="تعداد واحد">
                <NumberInput value={line.per_unit} onChange={set('per_unit')} />
              </SmallField>
              <SmallField label="قیمت تمام شد">
                <NumberInput value={line.cost_price} onChange={set('cost_price')} />
              </SmallField>
              {showsWholesale(line) && (
                <SmallField label="قیمت عمده">
                  <NumberInput value={line.wholesale_price} onChange={set('wholesale_price')} />
                </SmallField>
              )}
              <SmallField label="قیمت خرده">
                <NumberInput value={line.retail_price} onChange={set('retail_price')} />
              </SmallField>
              {/* Without the wholesale price the date takes its place too, so that its hint shows whole. */}
              <SmallField label="تاریخ انقضا" className={showsWholesale(line) ? undefined : 'md:col-span-2'}>
                <DatePicker size="small" value={line.expiry_date} onChange={set('expiry_date')} />
              </SmallField>
            </div>
          </div>
        );
      })}
      {lines.length > 0 && (
        <p data-form-total className="text-left text-lg font-bold text-gray-900 dark:text-white">
          مبلغ کل: <span dir="ltr">{formatNumber(total)}</span>
        </p>
      )}
    </section>
  );
}
