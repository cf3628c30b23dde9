// Company settings and the backup commands.
import { invoke } from './invoke';
import { valueOrNull, valueUnlessMissing } from './args';
import type { CompanySettings } from './types';

export const getCompanySettings = () => invoke<CompanySettings>('get_company_settings');

export function updateCompanySettings(settings: CompanySettings): Promise<CompanySettings> {
  return invoke<CompanySettings>('update_company_settings', {
    name: settings.name,
    logo: valueOrNull(settings.logo),
    phone: valueOrNull(settings.phone),
    address: valueOrNull(settings.address),
    font: valueOrNull(settings.font),
    autoBackupDir: valueUnlessMissing(settings.auto_backup_dir),
  });
}

export const getBackupsDir = () => invoke<string>('get_backups_dir');
export const saveBackupToPath = (destPath: string) => invoke<string>('save_backup_to_path', { destPath });
export const createDailyBackup = (customDir?: string | null) =>
  invoke<string>('create_daily_backup', { customDir: valueUnlessMissing(customDir) });
export const restoreDatabase = (backupPath: string) => invoke<string>('restore_database', { backupPath });
