// Application updates through the shell's updater.
import { checkUpdate, downloadAndInstall } from '../commands/plugins';

export interface UpdateCheckResult {
  available: boolean;
  version?: string;
  date?: string;
  body?: string;
}

const errorText = (err: unknown) => (err instanceof Error ? err.message : String(err));

/** A missing or unreachable release feed is the normal case offline and is never logged. */
const isFeedUnavailable = (text: string) => text.includes('Could not fetch') || text.includes('release JSON');

export async function checkForUpdates(): Promise<UpdateCheckResult | null> {
  try {
    const update = await checkUpdate();
    if (!update) return { available: false };
    return {
      available: true,
      version: update.version,
      date: update.date ?? undefined,
      body: update.body ?? undefined,
    };
  } catch (err) {
    const text = errorText(err);
    if (!isFeedUnavailable(text)) console.error('Error checking for updates:', text);
    return null;
  }
}

export async function installUpdate(): Promise<void> {
  try {
    const update = await checkUpdate();
    if (!update) throw new Error('No update available');
    await downloadAndInstall(update, (event) => {
      if (event.event === 'Started') console.log('Update download started');
      else if (event.event === 'Progress') console.log(`Download progress: ${event.data?.chunkLength ?? 0} bytes`);
      else if (event.event === 'Finished') console.log('Update downloaded and installed');
    });
  } catch (err) {
    console.error('Error installing update:', err);
    throw err;
  }
}

export async function checkForUpdatesOnStartup(): Promise<void> {
  try {
    const result = await checkForUpdates();
    if (result?.available) console.log('Update available:', result.version);
  } catch (err) {
    const text = errorText(err);
    if (!isFeedUnavailable(text)) console.error('Error checking for updates on startup:', text);
  }
}
