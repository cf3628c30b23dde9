import { useCallback, useEffect, useState } from 'react';
import { Edit, Plus, Trash2 } from 'lucide-react';
import { createService, deleteService, getService, getServices, updateService } from '../commands/catalogue';
import { getCurrencies, type Currency } from '../commands/money';
import { initServicesTable } from '../commands/tables';
import type { Service } from '../commands/types';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import NameText from '../kit/components/NameText';
import { Field, inputClass, pageBackground } from '../kit/formParts';
import { formatNumber } from '../kit/format';
import { runAction } from '../kit/runAction';
import { DeleteConfirm, SearchBox } from '../kit/pageParts';
import { FormModal, RowButtons } from './catalogueParts';
import { usePagedQuery } from '../kit/usePagedQuery';
import { ensureDatabase, initLogged } from '../kit/tableSetup';
import { useCrudPage } from '../kit/useCrudPage';

interface ServiceForm {
  name: string;
  price: string;
  currency_id: string;
  description: string;
}

const emptyForm: ServiceForm = { name: '', price: '', currency_id: '', description: '' };

const serviceFormOf = (s: Service): ServiceForm => ({
  name: s.name,
  price: String(s.price),
  currency_id: s.currency_id === null ? '' : String(s.currency_id),
  description: s.description ?? '',
});

/** Name, price, currency and description as the commands take them. */
const serviceValuesOf = (f: ServiceForm) =>
  [f.name.trim(), parseFloat(f.price), f.currency_id === '' ? null : Number(f.currency_id), f.description.trim() || null] as const;

/** The services: a searchable, sortable, paged table with add, edit and delete. */
export default function ServicePage({ onBack }: { onBack: () => void }) {
  const [services, setServices] = useState<Service[]>([]);
  const [total, setTotal] = useState(0);
  const [currencies, setCurrencies] = useState<Currency[]>([]);
  const [loading, setLoading] = useState(false);
  const { query, setSearch, listProps } = usePagedQuery('name', 'asc');

  const load = useCallback(
    () =>
      runAction({
        busy: setLoading,
        work: async () => {
          await ensureDatabase();
          await initLogged(initServicesTable);
          const [list, currencyList] = await Promise.all([
            getServices(query.page, query.perPage, query.search, query.sortBy, query.sortOrder),
            getCurrencies(),
          ]);
          setServices(list.items);
          setTotal(list.total);
          setCurrencies(currencyList);
        },
        failure: 'خطا در دریافت لیست خدمات',
        logAs: 'Error loading services:',
      }),
    [query],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const { formOpen, editing, form, setForm, openForm, closeForm, save, deleteId, askDelete, cancelDelete, confirmDelete } = useCrudPage<Service, ServiceForm>({
    emptyForm: () => emptyForm,
    formOf: serviceFormOf,
    fresh: { read: (s) => getService(s.id), failure: 'خطا در دریافت جزئیات خدمت', logAs: 'Error loading service:' },
    check: (f) => {
      const [name, price] = serviceValuesOf(f);
      return !name ? 'نام خدمت الزامی است' : Number.isNaN(price) || price < 0 ? 'قیمت باید بزرگتر از صفر باشد' : null;
    },
    create: (f) => createService(...serviceValuesOf(f)),
    update: (s, f) => updateService(s.id, ...serviceValuesOf(f)),
    remove: deleteService,
    texts: {
      created: 'خدمت با موفقیت اضافه شد',
      updated: 'خدمت با موفقیت بروزرسانی شد',
      createFailed: 'خطا در ثبت خدمت',
      updateFailed: 'خطا در بروزرسانی خدمت',
      deleted: 'خدمت با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف خدمت',
      saveLog: 'Error saving service:',
      deleteLog: 'Error deleting service:',
    },
    busy: setLoading,
    reload: load,
  });


  const currencyName = (id: number | null) => currencies.find((c) => c.id === id)?.name ?? '';
  const columns: DataTableColumn<Service>[] = [
    { key: 'id', label: 'شماره', render: (s) => `#${s.id}` },
    { key: 'name', label: 'نام خدمت', sortable: true, render: (s) => <NameText text={s.name} className="font-bold" /> },
    { key: 'price', label: 'قیمت', sortable: true, render: (s) => `${formatNumber(s.price)} ${currencyName(s.currency_id)}` },
    { key: 'description', label: 'توضیحات', render: (s) => <NameText text={s.description ?? '—'} lines={1} className="max-w-sm" /> },
  ];
  const actions = (s: Service) => (
    <RowButtons
      buttons={[
        { title: 'ویرایش', icon: <Edit size={16} />, colour: 'bg-blue-500 hover:bg-blue-600', onClick: () => void openForm(s) },
        { title: 'حذف', icon: <Trash2 size={16} />, colour: 'bg-red-500 hover:bg-red-600', onClick: () => askDelete(s.id) },
      ]}
    />
  );

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="تعریف خدمات"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[{ label: 'افزودن خدمت', onClick: () => void openForm(null), variant: 'primary', icon: <Plus size={20} /> }]}
        />
        <SearchBox value={query.search} placeholder="جستجو بر اساس نام یا توضیحات..." onChange={setSearch} />
        <DataTable data={services} loading={loading} total={total} {...listProps} columns={columns} actions={actions} />
      </div>
      {formOpen && (
        <FormModal title={editing ? 'ویرایش' : 'افزودن خدمت'} busy={loading} lockWhileBusy={false} onSubmit={() => void save()} onClose={closeForm}>
          <Field label="نام خدمت" required>
            <input required value={form.name} placeholder="نام خدمت" className={inputClass} onChange={(e) => setForm((f) => ({ ...f, name: e.target.value }))} />
          </Field>
          <Field label="قیمت" required>
            <input
              required
              type="number"
              step="0.01"
              min={0}
              dir="ltr"
              value={form.price}
              placeholder="۰"
              className={inputClass}
              onChange={(e) => setForm((f) => ({ ...f, price: e.target.value }))}
            />
          </Field>
          <Field label="ارز">
            <select value={form.currency_id} className={inputClass} onChange={(e) => setForm((f) => ({ ...f, currency_id: e.target.value }))}>
              <option value="">انتخاب ارز (اختیاری)</option>
              {currencies.map((c) => (
                <option key={c.id} value={c.id}>
                  {c.name}
                </option>
              ))}
            </select>
          </Field>
          <Field label="توضیحات">
            <textarea rows={3} value={form.description} placeholder="توضیحات (اختیاری)" className={inputClass} onChange={(e) => setForm((f) => ({ ...f, description: e.target.value }))} />
          </Field>
        </FormModal>
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این خدمت اطمینان دارید؟" busy={loading} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
    </div>
  );
}
