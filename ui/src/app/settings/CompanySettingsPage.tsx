import { useEffect, useState, type FormEvent, type ReactNode } from 'react';
import { motion } from 'framer-motion';
import toast from 'react-hot-toast';
import { Building2, Coins, FolderOpen, Ruler, Save, Wallet } from 'lucide-react';
import { getBackupsDir, getCompanySettings, updateCompanySettings } from '../../commands/company';
import { openDialog } from '../../commands/plugins';
import { initCompanySettingsTable } from '../../commands/tables';
import type { CompanySettings } from '../../commands/types';
import Footer from '../../kit/components/Footer';
import { runAction } from '../../kit/runAction';
import { applyFont, fontSettingOf, getAvailableFonts } from '../fonts';
import { companyTexts as t, isCancelled } from './companyTexts';
import { pickImage } from '../../kit/imageFile';
import CompanyMaintenance from './CompanyMaintenance';
import { BackButton, BusyButton, CancelButton, Field, inputClass as input, PageSpinner, pageBackground, TextField } from '../../kit/formParts';
import { LtrRuns } from '../../kit/components/Ltr';
import FileChooser from '../../kit/components/FileChooser';

interface CompanySettingsPageProps {
  onBack: () => void;
  onNavigate?: (page: string) => void;
  /** Given the record as saved, so that every screen showing the company shows it from now on. */
  onSaved?: (saved: CompanySettings) => void;
}

interface CompanySettingsForm {
  name: string;
  logo: string;
  phone: string;
  address: string;
  font: string;
  auto_backup_dir: string;
}

const emptyForm: CompanySettingsForm = { name: '', logo: '', phone: '', address: '', font: '', auto_backup_dir: '' };

const formOf = (s: CompanySettings): CompanySettingsForm => ({
  name: s.name ?? '',
  logo: s.logo ?? '',
  phone: s.phone ?? '',
  address: s.address ?? '',
  font: s.font ?? '',
  auto_backup_dir: s.auto_backup_dir ?? '',
});

/** The family the font list draws itself in, so the choice can be seen before it is saved. */
function fontPreviewFamily(font: string): string | undefined {
  if (!font || font === 'system') return undefined;
  if (!font.includes('/')) return font;
  return font.includes('IRANSans') ? 'IRANSans' : undefined;
}

const fonts = getAvailableFonts();

function LogoPreview({ logo, onRemove }: { logo: string; onRemove: () => void }) {
  const [broken, setBroken] = useState(false);
  useEffect(() => setBroken(false), [logo]);
  return (
    <div className="mt-4">
      <div className="mb-2 flex items-center gap-3 text-sm text-gray-600 dark:text-gray-300">
        <span>{t.system.logoPreview}</span>
        <button type="button" onClick={onRemove} className="rounded-lg bg-red-500 px-3 py-1 text-white hover:bg-red-600">
          {t.system.removeImage}
        </button>
      </div>
      {broken ? (
        <p className="text-sm text-red-500">{t.system.imageLoadError}</p>
      ) : (
        <img src={logo} alt="Logo preview" width={128} height={128} className="h-32 w-32 rounded-xl border object-contain dark:border-gray-600" onError={() => setBroken(true)} />
      )}
    </div>
  );
}

/** The one company record, the automatic-backup folder, and the backup, restore and update actions. */
export default function CompanySettingsPage({ onBack, onNavigate, onSaved }: CompanySettingsPageProps) {
  const [form, setForm] = useState<CompanySettingsForm>(emptyForm);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [defaultBackupsDir, setDefaultBackupsDir] = useState<string | null>(null);
  const [headerLogoBroken, setHeaderLogoBroken] = useState(false);
  // The file the logo came from in this visit; a stored logo has no name to show.
  const [logoFileName, setLogoFileName] = useState('');

  useEffect(() => {
    let live = true;
    (async () => {
      try {
        await initCompanySettingsTable();
        const settings = await getCompanySettings();
        if (live && settings) setForm(formOf(settings));
      } catch (err) {
        toast.error(t.errors.fetch);
        console.error('Error loading company settings:', err);
      } finally {
        if (live) setLoading(false);
      }
    })();
    getBackupsDir()
      .then((dir) => live && setDefaultBackupsDir(dir))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => setHeaderLogoBroken(false), [form.logo]);

  const set = <K extends keyof CompanySettingsForm>(key: K, value: CompanySettingsForm[K]) => setForm((f) => ({ ...f, [key]: value }));

  const chooseLogo = async (file: File | undefined) => {
    const logo = await pickImage(file);
    if (!logo || !file) return;
    set('logo', logo);
    setLogoFileName(file.name);
  };

  const chooseFolder = async () => {
    try {
      const folder = await openDialog({ directory: true, title: t.system.chooseFolderTitle });
      if (typeof folder === 'string') set('auto_backup_dir', folder);
    } catch (err) {
      if (!isCancelled(err)) toast.error(t.errors.folder);
    }
  };

  const save = (event: FormEvent) => {
    event.preventDefault();
    return runAction({
      problem: form.name.trim() ? null : t.errors.nameRequired,
      busy: setSaving,
      work: () =>
        updateCompanySettings({
          name: form.name,
          logo: form.logo,
          phone: form.phone,
          address: form.address,
          font: form.font,
          auto_backup_dir: form.auto_backup_dir.trim() || null,
        }),
      success: t.success.updated,
      failure: t.errors.update,
      logAs: 'Error updating company settings:',
      // The settings are saved either way; a font that does not apply is only logged.
      after: (saved) => {
        onSaved?.(saved);
        return applyFont(saved.font || null).catch((err) => {
          console.error('Error applying font:', err);
        });
      },
    });
  };

  if (loading) {
    return <PageSpinner />;
  }

  const shortcuts: [string, string, ReactNode][] = [
    [t.manageCurrencies, 'currency', <Coins key="c" size={20} />],
    [t.manageUnits, 'unit', <Ruler key="u" size={20} />],
    [t.manageAccounts, 'account', <Wallet key="a" size={20} />],
  ];

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-5xl flex-1">
        <BackButton label={t.system.backToDashboard} onBack={onBack} />

        <motion.div initial={{ opacity: 0, y: -20 }} animate={{ opacity: 1, y: 0 }} className="mb-8 flex items-center gap-5 rounded-3xl bg-gradient-to-r from-emerald-500 to-teal-500 p-8 text-white shadow-2xl">
          {form.logo && !headerLogoBroken ? (
            <img src={form.logo} alt="" className="h-20 w-20 rounded-2xl bg-white object-contain p-1" onError={() => setHeaderLogoBroken(true)} />
          ) : (
            <span className="flex h-20 w-20 items-center justify-center rounded-2xl bg-white/20">
              <Building2 size={40} />
            </span>
          )}
          <div>
            <h1 className="text-3xl font-black">{form.name || t.title}</h1>
            <p className="text-white/80">{t.subtitle}</p>
          </div>
        </motion.div>

        {onNavigate && (
          // Positioned, so that its heading is drawn over the banner's shadow while the banner moves in.
          <section className="relative mb-8">
            <h2 className="mb-4 text-xl font-bold text-gray-900 dark:text-white">{t.quickLinks}</h2>
            <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
              {shortcuts.map(([label, page, icon]) => (
                <button
                  key={page}
                  type="button"
                  onClick={() => onNavigate(page)}
                  className="flex items-center gap-3 rounded-2xl bg-white p-5 font-semibold text-gray-800 shadow hover:shadow-lg dark:bg-gray-800 dark:text-gray-100"
                >
                  <span className="flex h-10 w-10 items-center justify-center rounded-xl bg-gradient-to-br from-purple-500 to-blue-500 text-white">{icon}</span>
                  {label}
                </button>
              ))}
            </div>
          </section>
        )}

        <CompanyMaintenance defaultBackupsDir={defaultBackupsDir} />

        <form onSubmit={(e) => void save(e)} className="rounded-3xl bg-white p-8 shadow-xl dark:bg-gray-800">
          <h2 className="text-xl font-bold text-gray-900 dark:text-white">{t.companyInfo}</h2>
          <p className="mb-6 text-sm text-gray-500 dark:text-gray-400">{t.system.infoSubtitle}</p>
          <div className="space-y-5">
            <TextField label={t.companyName} starred required dir="rtl" value={form.name} placeholder={t.placeholders.name} onChange={(v) => set('name', v)} />
            <Field label={t.logo}>
              <FileChooser accept="image/*" fileName={form.logo ? logoFileName : ''} onFile={(file) => void chooseLogo(file)} />
              {form.logo && <LogoPreview logo={form.logo} onRemove={() => set('logo', '')} />}
            </Field>
            <TextField label={t.phone} dir="ltr" type="tel" value={form.phone} placeholder={t.placeholders.phone} onChange={(v) => set('phone', v)} />
            <Field label={t.address}>
              <textarea dir="rtl" rows={4} className={input} value={form.address} placeholder={t.placeholders.address} onChange={(e) => set('address', e.target.value)} />
            </Field>
            <Field label={t.font}>
              <select className={input} style={{ fontFamily: fontPreviewFamily(form.font) }} value={form.font} onChange={(e) => set('font', e.target.value)}>
                {fonts.map((option) => (
                  <option key={`${option.name}|${option.file}`} value={fontSettingOf(option)}>
                    {option.displayName}
                  </option>
                ))}
              </select>
              <p className="mt-2 text-xs text-gray-500 dark:text-gray-400">
                <LtrRuns text={t.system.fontHint} />
              </p>
            </Field>
            <Field label={t.system.autoBackupDir}>
              <div className="flex gap-2">
                <input
                  dir="ltr"
                  className={`${input} font-mono`}
                  value={form.auto_backup_dir}
                  placeholder={t.placeholders.autoBackupDir}
                  onChange={(e) => set('auto_backup_dir', e.target.value)}
                />
                <button
                  type="button"
                  onClick={() => void chooseFolder()}
                  className="flex shrink-0 items-center gap-2 rounded-xl bg-gray-100 px-4 font-semibold text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200"
                >
                  <FolderOpen size={18} />
                  {t.system.chooseFolder}
                </button>
              </div>
              <p className="mt-2 text-xs text-gray-500 dark:text-gray-400">{t.placeholders.autoBackupDir}</p>
              {defaultBackupsDir && (
                <p className="mt-1 text-xs text-gray-500 dark:text-gray-400">
                  {t.system.defaultFolder}
                  <span dir="ltr" className="font-mono">
                    {defaultBackupsDir}
                  </span>
                </p>
              )}
            </Field>
          </div>
          <div className="mt-8 flex justify-end gap-3">
            <CancelButton label={t.cancel} onClick={onBack} />
            <BusyButton busy={saving} label={t.save} busyLabel={t.system.saving} icon={<Save size={18} />} gradient="from-emerald-600 to-teal-600" />
          </div>
        </form>
      </div>
      <Footer />
    </div>
  );
}
