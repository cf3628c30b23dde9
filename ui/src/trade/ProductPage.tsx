import { useCallback, useEffect, useState } from 'react';
import { Barcode, Edit, Plus, QrCode, Trash2 } from 'lucide-react';
import { createProduct, deleteProduct, getProducts, getSuppliers, updateProduct } from '../commands/catalogue';
import { getCurrencies, type Currency } from '../commands/money';
import { initProductsTable } from '../commands/tables';
import type { Party, Product } from '../commands/types';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import NameText from '../kit/components/NameText';
import CardGrid from '../kit/components/CardGrid';
import ViewModeToggle from '../kit/components/ViewModeToggle';
import Footer from '../kit/components/Footer';
import { pageBackground } from '../kit/formParts';
import { faDate } from '../kit/faDate';
import { readViewMode, writeViewMode, type ViewMode } from '../kit/pagination';
import { formatNumber } from '../kit/format';
import { runAction } from '../kit/runAction';
import { DeleteConfirm, SearchBox } from '../kit/pageParts';
import { LetterTile, RowButtons } from './catalogueParts';
import { usePagedQuery } from '../kit/usePagedQuery';
import { ensureDatabase, initLogged } from '../kit/tableSetup';
import { emptyProductForm, productFormOf, productValuesOf, type ProductForm } from './productForm';
import ProductFormDialog from './ProductFormDialog';
import { BarCodeDialog, QrCodeDialog } from './ProductCodeDialogs';
import { useCrudPage } from '../kit/useCrudPage';
import { Ltr } from '../kit/components/Ltr';

const VIEW_MODE_KEY = 'productViewMode';

/** The picture, or the first letter of the name when there is none or it does not load. */
function ProductTile({ product, size = 'h-12 w-12 text-lg' }: { product: Product; size?: string }) {
  const [broken, setBroken] = useState(false);
  if (product.image_path && !broken) {
    return <img src={product.image_path} alt="" onError={() => setBroken(true)} className={`${size} shrink-0 rounded-xl object-cover`} />;
  }
  return <LetterTile name={product.name} gradient="from-indigo-500 to-violet-500" size={size} round={false} />;
}

const badge = 'rounded-md bg-purple-100 px-2 py-0.5 text-xs text-purple-700 dark:bg-purple-900/40 dark:text-purple-200';
const shown = (value: number | null) => value !== null && value !== 0;

/** The product catalogue: a searchable, sortable page of products as a table or as cards. */
export default function ProductPage({ onBack }: { onBack: () => void }) {
  const [products, setProducts] = useState<Product[]>([]);
  const [total, setTotal] = useState(0);
  const [currencies, setCurrencies] = useState<Currency[]>([]);
  const [suppliers, setSuppliers] = useState<Party[]>([]);
  const [viewMode, setViewMode] = useState<ViewMode>(() => readViewMode(VIEW_MODE_KEY));
  const [loading, setLoading] = useState(false);
  const [barCodeOf, setBarCodeOf] = useState<Product | null>(null);
  const [qrCodeOf, setQrCodeOf] = useState<Product | null>(null);
  const { query, setSearch, listProps } = usePagedQuery('created_at');

  const load = useCallback(
    () =>
      runAction({
        busy: setLoading,
        work: async () => {
          await ensureDatabase();
          await initLogged(initProductsTable);
          const [list, currencyList, supplierList] = await Promise.all([
            getProducts(query.page, query.perPage, query.search, query.sortBy, query.sortOrder),
            getCurrencies().catch(() => [] as Currency[]),
            getSuppliers(1, 1000, '', 'created_at', 'desc')
              .then((answer) => answer.items)
              .catch(() => [] as Party[]),
          ]);
          setProducts(list.items);
          setTotal(list.total);
          setCurrencies(currencyList);
          setSuppliers(supplierList);
        },
        failure: 'خطا در دریافت اجناس',
        logAs: 'Error loading data:',
      }),
    [query],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const { formOpen, editing, form, setForm, openForm, closeForm, save, deleteId, askDelete, cancelDelete, confirmDelete } = useCrudPage<Product, ProductForm>({
    emptyForm: () => emptyProductForm,
    formOf: productFormOf,
    check: (f) => (f.name.trim() ? null : 'نام جنس الزامی است'),
    create: (f) => createProduct(...productValuesOf(f)),
    update: (p, f) => updateProduct(p.id, ...productValuesOf(f)),
    remove: deleteProduct,
    texts: {
      created: 'جنس با موفقیت ایجاد شد',
      updated: 'جنس با موفقیت بروزرسانی شد',
      createFailed: 'خطا در ایجاد جنس',
      updateFailed: 'خطا در بروزرسانی جنس',
      deleted: 'جنس با موفقیت حذف شد',
      deleteFailed: 'خطا در حذف جنس',
      saveLog: 'Error saving product:',
      deleteLog: 'Error deleting product:',
    },
    busy: setLoading,
    reload: load,
  });

  const changeViewMode = (mode: ViewMode) => {
    setViewMode(mode);
    writeViewMode(VIEW_MODE_KEY, mode);
  };

  const currencyName = (id: number | null) => currencies.find((c) => c.id === id)?.name;
  const supplierName = (id: number | null) => suppliers.find((s) => s.id === id)?.full_name;

  const columns: DataTableColumn<Product>[] = [
    {
      key: 'name',
      label: 'نام جنس',
      sortable: true,
      render: (p) => (
        <div className="flex items-center gap-3">
          <ProductTile product={p} />
          <div className="min-w-0">
            <NameText text={p.name} className="font-bold" />
            {p.description && <NameText text={p.description} lines={1} className="max-w-xs text-xs text-gray-500 dark:text-gray-400" />}
            {p.bar_code && (
              <p className="font-mono text-xs text-gray-500 dark:text-gray-400">
                <Ltr>{`🏷️ ${p.bar_code}`}</Ltr>
              </p>
            )}
          </div>
        </div>
      ),
    },
    {
      key: 'price',
      label: 'قیمت',
      sortable: true,
      render: (p) =>
        shown(p.price) ? (
          <span className="flex items-center gap-2">
            {formatNumber(p.price as number)}
            {currencyName(p.currency_id) && <span className={badge}>{currencyName(p.currency_id)}</span>}
          </span>
        ) : (
          '-'
        ),
    },
    {
      key: 'stock_quantity',
      label: 'مقدار موجودی',
      sortable: true,
      render: (p) =>
        shown(p.stock_quantity) ? (
          <span className="flex items-center gap-2">
            {formatNumber(p.stock_quantity as number)}
            {p.unit && <span className={badge}>{p.unit}</span>}
          </span>
        ) : (
          '-'
        ),
    },
    {
      key: 'supplier_id',
      label: 'تمویل کننده',
      render: (p) => {
        const name = supplierName(p.supplier_id);
        return name ? <NameText text={name} /> : '-';
      },
    },
    { key: 'created_at', label: 'تاریخ ایجاد', sortable: true, render: (p) => faDate(p.created_at) },
  ];

  const actions = (p: Product) => (
    <RowButtons
      buttons={[
        { title: 'ویرایش', icon: <Edit size={16} />, colour: 'bg-blue-500 hover:bg-blue-600', onClick: () => openForm(p) },
        { title: 'تولید بارکد', icon: <Barcode size={16} />, colour: 'bg-emerald-500 hover:bg-emerald-600', onClick: () => setBarCodeOf(p) },
        { title: 'تولید QR Code', icon: <QrCode size={16} />, colour: 'bg-amber-500 hover:bg-amber-600', onClick: () => setQrCodeOf(p) },
        { title: 'حذف', icon: <Trash2 size={16} />, colour: 'bg-red-500 hover:bg-red-600', onClick: () => askDelete(p.id) },
      ]}
    />
  );

  const card = (p: Product) => (
    <div data-product-card={p.name} className="flex h-full flex-col items-center gap-2 rounded-2xl bg-white p-4 text-center shadow dark:bg-gray-800">
      <ProductTile product={p} size="h-20 w-20 text-2xl" />
      <p title={p.name} className="w-full truncate font-bold text-gray-900 dark:text-white">
        {p.name}
      </p>
      {p.description && (
        <p title={p.description} className="line-clamp-2 text-xs text-gray-500 dark:text-gray-400">
          {p.description}
        </p>
      )}
      {p.price !== null && <p className="text-sm text-green-700 dark:text-green-300">{`${formatNumber(p.price)} ${currencyName(p.currency_id) ?? ''}`.trim()}</p>}
      {p.stock_quantity !== null && <p className="text-xs text-gray-600 dark:text-gray-300">{`${formatNumber(p.stock_quantity)} ${p.unit ?? ''}`.trim()}</p>}
      {p.bar_code && <p className="font-mono text-xs text-gray-500">{`🏷️ ${p.bar_code}`}</p>}
      <div className="mt-auto pt-2">{actions(p)}</div>
    </div>
  );

  const list = { data: products, loading, total, ...listProps };

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title="جنس"
          backLabel="بازگشت به داشبورد"
          onBack={onBack}
          actions={[{ label: 'افزودن جنس جدید', onClick: () => openForm(null), variant: 'primary', icon: <Plus size={20} /> }]}
        >
          <ViewModeToggle viewMode={viewMode} onChange={changeViewMode} />
        </PageHeader>
        <SearchBox value={query.search} placeholder="جستجو بر اساس نام، بارکد یا توضیحات..." onChange={setSearch} />
        {viewMode === 'table' ? <DataTable {...list} columns={columns} actions={actions} /> : <CardGrid {...list} renderCard={card} />}
      </div>
      <Footer />
      {formOpen && (
        <ProductFormDialog
          editing={editing !== null}
          form={form}
          busy={loading}
          currencies={currencies}
          suppliers={suppliers}
          onChange={setForm}
          onSubmit={() => void save()}
          onClose={closeForm}
        />
      )}
      {barCodeOf && <BarCodeDialog product={barCodeOf} onClose={() => setBarCodeOf(null)} />}
      {qrCodeOf && <QrCodeDialog product={qrCodeOf} onClose={() => setQrCodeOf(null)} />}
      {deleteId !== null && (
        <DeleteConfirm message="آیا از حذف این جنس اطمینان دارید؟" busy={loading} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />
      )}
    </div>
  );
}
