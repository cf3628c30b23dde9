// Connection and settings commands.
import { invoke } from './invoke';
import type { EnvConfig } from './types';

export const getEnvConfig = () => invoke<EnvConfig>('get_env_config');

export async function saveEnvConfig(config: Omit<EnvConfig, 'has_env_file'>): Promise<void> {
  const { host, port, user, password, database } = config;
  await invoke('save_env_config', { host, port, user, password, database });
}

export const dbCreate = (dbName: string) => invoke<string>('db_create', { dbName });
export const dbOpen = (dbName: string) => invoke<string>('db_open', { dbName });
export const dbIsOpen = () => invoke<boolean>('db_is_open');
