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
    /** The shell delivers each message of a channel by calling this with the channel's id. */
    __korvelChannel?: (channel: number, message: unknown) => void;
  }
}

const channels = new Map<number, (message: unknown) => void>();
let nextChannel = 1;

function openChannel(onMessage: (message: unknown) => void): [number, () => void] {
  window.__korvelChannel ??= (channel, message) => channels.get(channel)?.(message);
  const id = nextChannel++;
  channels.set(id, onMessage);
  return [id, () => channels.delete(id)];
}

/** Downloads and installs the update; the shell reports the download's progress on a channel. */
export async function downloadAndInstall(update: UpdateInfo, onEvent: (event: DownloadEvent) => void): Promise<void> {
  const [channel, closeChannel] = openChannel((message) => onEvent(message as DownloadEvent));
  try {
    await invoke('plugin:updater|download_and_install', { rid: update.rid, onEvent: channel });
  } finally {
    closeChannel();
  }
}
