import { useState, type ReactNode } from 'react';
import toast from 'react-hot-toast';
import { DatabaseBackup, Download, FolderOpen, RefreshCw, RotateCcw } from 'lucide-react';
import { restoreDatabase, saveBackupToPath } from '../../commands/company';
import { openDialog, saveDialog } from '../../commands/plugins';
import { checkForUpdates, installUpdate, type UpdateCheckResult } from '../update';
import { companyTexts as t, isCancelled } from './companyTexts';

const sqlFilter = [{ name: 'MySQL Dump', extensions: ['sql'] }];

/** The proposed backup file name carries today's date in UTC. */
export const backupFileName = (now = new Date()) => `db-backup-${now.toISOString().slice(0, 10)}.sql`;

async function backupToChosenFile() {
  try {
    const path = await saveDialog({ defaultPath: backupFileName(), filters: sqlFilter });
    if (!path) return;
    await saveBackupToPath(path);
    toast.success(t.success.backup);
  } catch (err) {
    if (!isCancelled(err)) toast.error(t.errors.backup);
  }
}

async function restoreFromChosenFile() {
  try {
    const path = await openDialog({ filters: sqlFilter, title: t.system.restoreTitle });
    if (typeof path !== 'string') return;
    if (!window.confirm(t.system.restoreConfirm)) return;
    await restoreDatabase(path);
    toast.success(t.success.restore);
    // The root view starts over: database check, then a new login.
    window.location.reload();
  } catch (err) {
    if (!isCancelled(err)) toast.error(t.errors.restore);
  }
}

async function installKnownUpdate() {
  const id = 'update-install';
  toast.loading(t.system.installing, { id });
  try {
    await installUpdate();
    toast.success(t.success.updateInstalled, { id });
  } catch {
    toast.error(t.errors.updateInstall, { id });
  }
}

function Tile({ icon, title, hint, color, disabled, onClick }: { icon: ReactNode; title: string; hint: string; color: string; disabled?: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      disabled={disabled}
      onClick={onClick}
      className="flex w-full items-center gap-4 rounded-2xl border border-gray-200 bg-white p-5 text-right shadow hover:shadow-lg disabled:cursor-wait disabled:opacity-70 dark:border-gray-700 dark:bg-gray-800"
    >
      <span className={`flex h-12 w-12 shrink-0 items-center justify-center rounded-xl bg-gradient-to-br text-white ${color}`}>{icon}</span>
      <span>
        <span className="block font-bold text-gray-900 dark:text-white">{title}</span>
        <span className="block text-sm text-gray-500 dark:text-gray-400">{hint}</span>
      </span>
    </button>
  );
}

/** Backup into a chosen file, restore from one, and the application update. */
export default function CompanyMaintenance({ defaultBackupsDir }: { defaultBackupsDir: string | null }) {
  const [checking, setChecking] = useState(false);
  const [update, setUpdate] = useState<UpdateCheckResult | null>(null);

  const check = async () => {
    setChecking(true);
    const result = await checkForUpdates();
    // A check that failed says nothing about the version in use, so it must not claim the latest.
    if (!result) toast.error(t.errors.updateCheck);
    else if (result.available) {
      setUpdate(result);
      toast.success(`${t.success.updateAvailable}${result.version}`);
    } else {
      setUpdate(null);
      toast.success(t.success.upToDate);
    }
    setChecking(false);
  };

  return (
    <section className="mb-8 rounded-3xl bg-white/60 p-6 shadow-xl backdrop-blur dark:bg-gray-800/60">
      <h2 className="mb-4 text-xl font-bold text-gray-900 dark:text-white">{t.system.maintenance}</h2>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
        <Tile icon={<DatabaseBackup size={24} />} title={t.system.backup} hint={t.system.backupHint} color="from-emerald-500 to-teal-500" onClick={() => void backupToChosenFile()} />
        <Tile icon={<RotateCcw size={24} />} title={t.system.restore} hint={t.system.restoreHint} color="from-amber-500 to-orange-500" onClick={() => void restoreFromChosenFile()} />
        <div className="space-y-3">
          <Tile
            icon={<RefreshCw size={24} className={checking ? 'animate-spin' : ''} />}
            title={t.system.checkUpdate}
            hint={t.system.checkUpdateHint}
            color="from-blue-500 to-indigo-500"
            disabled={checking}
            onClick={() => void check()}
          />
          {update?.available && (
            <button
              type="button"
              onClick={() => void installKnownUpdate()}
              className="flex w-full items-center justify-center gap-2 rounded-xl bg-gradient-to-r from-blue-600 to-indigo-600 px-4 py-3 font-semibold text-white shadow"
            >
              <Download size={18} />
              {t.system.installUpdate} (v{update.version})
            </button>
          )}
        </div>
      </div>
      {defaultBackupsDir && (
        <div className="mt-4 rounded-2xl border border-gray-200 bg-gray-50 p-4 dark:border-gray-700 dark:bg-gray-900/50">
          <p className="mb-1 flex items-center gap-2 text-sm font-semibold text-gray-700 dark:text-gray-300">
            <FolderOpen size={16} />
            {t.system.defaultBackupsBox}
          </p>
          <p dir="ltr" className="break-all text-left font-mono text-sm text-gray-600 dark:text-gray-400">
            {defaultBackupsDir}
          </p>
        </div>
      )}
    </section>
  );
}
