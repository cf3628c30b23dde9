import { useCallback, useEffect, useState } from 'react';
import { motion } from 'framer-motion';
import { Coins, Edit, Plus, Trash2 } from 'lucide-react';
import { initCurrenciesTable } from '../commands/tables';
import { createCurrency, deleteCurrency, getCurrencies, updateCurrency, type Currency } from '../commands/money';
import PageHeader from '../kit/components/PageHeader';
import Footer from '../kit/components/Footer';
import Spinner from '../kit/components/Spinner';
import { listEntrance } from '../kit/components/listEntrance';
import { pageBackground, TextField } from '../kit/formParts';
import { faDate } from '../kit/faDate';
import { runAction } from '../kit/runAction';
import { DeleteConfirm, FormDialog } from '../kit/pageParts';
import { prepareTable } from '../kit/tableSetup';
import { currencyFormOf, emptyCurrencyForm, formatRate, rateOf, type CurrencyForm } from './currencyValues';
import { useCrudPage } from '../kit/useCrudPage';

/** The currencies as cards, with the base currency's badge, and the dialogs to add, edit and delete them. */
export default function CurrencyPage({ onBack }: { onBack: () => void }) {
  const [currencies, setCurrencies] = useState<Currency[]>([]);
  const [busy, setBusy] = useState(false);

  const load = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await prepareTable(initCurrenciesTable);
          setCurrencies(await getCurrencies());
        },
        failure: 'خطا در دریافت ارزها',
        logAs: 'Error loading currencies:',
      }),
    [],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const {
    formOpen,
    editing,
    form,
    setForm,
    openForm,
    closeForm,
    save,
    deleteId,
    askDelete,
    cancelDelete,
    confirmDelete,
  } = useCrudPage<Currency, CurrencyForm>({
    emptyForm: emptyCurrencyForm,
    formOf: currencyFormOf,
    check: (f) => (f.name.trim() === '' ? 'نام ارز الزامی است' : null),
    create: (f) => createCurrency(f.name, f.base, rateOf(f.rate)),
    update: (c, f) => updateCurrency(c.id, f.name, f.base, rateOf(f.rate)),
    remove: deleteCurrency,
    texts: {
      created: 'ارز با موفقیت ایجاد شد',
      updated: 'ارز با موفقیت بروزرسانی شد',
      createFailed: 'خطا در ایجاد ارز',
      updateFailed: 'خطا در بروزرسانی ارز',
      deleted: 'ارز با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف ارز',
      saveLog: 'Error saving currency:',
      deleteLog: 'Error deleting currency:',
    },
    busy: setBusy,
    reload: load,
  });


  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="مدیریت ارزها"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[{ label: 'افزودن ارز جدید', onClick: () => openForm(null), variant: 'primary', icon: <Plus size={20} /> }]}
        />
        {currencies.length === 0 ? (
          busy ? (
            <Spinner className="mt-16" />
          ) : (
            <div className="mt-16 text-center text-gray-500 dark:text-gray-400">
              <Coins size={48} className="mx-auto mb-4 opacity-50" />
              <p className="text-lg font-semibold">هیچ ارزی ثبت نشده است</p>
              <p className="mt-2 text-sm">برای شروع، یک ارز جدید اضافه کنید</p>
            </div>
          )
        ) : (
          <div className="grid grid-cols-1 gap-6 md:grid-cols-2 lg:grid-cols-3">
            {currencies.map((c, i) => (
              <motion.div
                key={c.id}
                data-currency={c.name}
                initial={{ opacity: 0, y: 20 }}
                animate={{ opacity: 1, y: 0 }}
                transition={listEntrance(i, 0.05)}
                className="rounded-3xl border border-gray-100 bg-white p-6 shadow-lg dark:border-gray-700 dark:bg-gray-800"
              >
                <div className="mb-3 flex items-center gap-3">
                  <span className="flex h-12 w-12 items-center justify-center rounded-2xl bg-gradient-to-br from-amber-500 to-orange-500 text-white">
                    <Coins size={24} />
                  </span>
                  <h3 className="min-w-0 text-xl font-bold text-gray-900 dark:text-white">{c.name}</h3>
                  {c.base && (
                    <span className="rounded-full bg-green-100 px-3 py-1 text-xs font-semibold text-green-700 dark:bg-green-900/40 dark:text-green-300">
                      ارز پایه
                    </span>
                  )}
                </div>
                <p className="text-sm text-gray-500 dark:text-gray-400">{faDate(c.created_at)}</p>
                <p className="mt-2 font-semibold text-gray-700 dark:text-gray-200">
                  نرخ: <span dir="ltr">{formatRate(c.rate)}</span>
                </p>
                <div className="mt-4 flex gap-2">
                  <button
                    type="button"
                    onClick={() => openForm(c)}
                    className="flex flex-1 items-center justify-center gap-2 rounded-xl bg-blue-500 px-4 py-2 font-semibold text-white hover:bg-blue-600"
                  >
                    <Edit size={16} />
                    ویرایش
                  </button>
                  <button
                    type="button"
                    onClick={() => askDelete(c.id)}
                    className="flex flex-1 items-center justify-center gap-2 rounded-xl bg-red-500 px-4 py-2 font-semibold text-white hover:bg-red-600"
                  >
                    <Trash2 size={16} />
                    حذف
                  </button>
                </div>
              </motion.div>
            ))}
          </div>
        )}
      </div>
      <Footer />
      {formOpen && (
        <FormDialog title={editing ? 'ویرایش' : 'افزودن ارز جدید'} busy={busy} onSubmit={() => void save()} onClose={closeForm}>
          <TextField
            label="نام ارز"
            required
            dir="rtl"
            value={form.name}
            placeholder="نام ارز را وارد کنید (مثال: افغانی)"
            onChange={(name) => setForm((f) => ({ ...f, name }))}
          />
          <TextField
            label="نرخ تبدیل (نرخ تبدیل این ارز نسبت به ارز پایه)"
            required
            type="number"
            step="0.0001"
            min={0}
            dir="ltr"
            value={form.rate}
            placeholder="1.0"
            onChange={(rate) => setForm((f) => ({ ...f, rate }))}
          />
          <label className="flex items-center gap-3 text-gray-700 dark:text-gray-300">
            <input
              type="checkbox"
              checked={form.base}
              className="h-5 w-5 accent-purple-600"
              onChange={(e) => setForm((f) => ({ ...f, base: e.target.checked }))}
            />
            ارز پایه
          </label>
        </FormDialog>
      )}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این ارز اطمینان دارید؟" busy={busy} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
    </div>
  );
}
