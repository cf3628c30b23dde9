// The backups that run 60 s after login and then every 24 h while a user is signed in.
import { createDailyBackup, getCompanySettings } from '../commands/company';

export const firstBackupDelayMs = 60_000;
export const backupPeriodMs = 86_400_000;

export async function runDailyBackup(): Promise<void> {
  const settings = await getCompanySettings().catch(() => null);
  const folder = settings?.auto_backup_dir?.trim() || null;
  try {
    const path = await createDailyBackup(folder);
    console.log('Daily backup completed:', path);
  } catch (err) {
    console.error('Daily backup failed:', err);
  }
}

/** Starts both timers; the returned function stops them. */
export function startDailyBackupTimers(): () => void {
  const first = setTimeout(runDailyBackup, firstBackupDelayMs);
  const repeat = setInterval(runDailyBackup, backupPeriodMs);
  return () => {
    clearTimeout(first);
    clearInterval(repeat);
  };
}
