// Calls of the shell's plugins: the application's version, the file dialogs and the updater.
// They travel the same bridge as the commands, under names beginning "plugin:".
import { invoke } from './invoke';

export const getVersion = () => invoke<string>('plugin:app|version');

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  directory?: boolean;
  multiple?: boolean;
  filters?: DialogFilter[];
  defaultPath?: string;
  title?: string;
}

export interface SaveDialogOptions {
  filters?: DialogFilter[];
  defaultPath?: string;
  title?: string;
}

/** The chosen path, or null when the user cancels. */
export const openDialog = (options: OpenDialogOptions = {}) =>
  invoke<string | string[] | null>('plugin:dialog|open', { options });

export const saveDialog = (options: SaveDialogOptions = {}) => invoke<string | null>('plugin:dialog|save', { options });

export interface UpdateInfo {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string | null;
  body?: string | null;
}

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number | null } }
  | { event: 'Progress'; data: { chunkLength?: number | null } }
  | { event: 'Finished'; data?: unknown };

/** The update description, or null when no newer version is published. */
export const checkUpdate = () => invoke<UpdateInfo | null>('plugin:updater|check');

declare global {
  interface Window {
    __korvelChannels?: Record<number, (message: unknown) => void>;
  }
}

let nextChannel = 1;

/**
 * Downloads and installs the update. The shell reports the download on the channel: it calls
 * window.__korvelChannels[channel] with each event.
 */
export async function downloadAndInstall(update: UpdateInfo, onEvent: (event: DownloadEvent) => void): Promise<void> {
  const channels = (window.__korvelChannels ??= {});
  const channel = nextChannel++;
  channels[channel] = (message) => onEvent(message as DownloadEvent);
  try {
    await invoke('plugin:updater|download_and_install', { rid: update.rid, onEvent: channel });
  } finally {
    delete channels[channel];
  }
}
