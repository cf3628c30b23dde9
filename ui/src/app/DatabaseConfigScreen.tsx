import { useEffect, useState, type FormEvent } from 'react';
import toast from 'react-hot-toast';
import { Database } from 'lucide-react';
import { getEnvConfig, saveEnvConfig } from '../commands/database';
import type { EnvConfig } from '../commands/types';
import AuthBackground, { AuthCard } from './AuthBackground';

const translations = {
  title: 'تنظیمات پایگاه داده',
  subtitle: 'اطلاعات اتصال MySQL را وارد کنید. تنظیمات در فایل .env ذخیره میشوند.',
  host: 'میزبان (Host)',
  port: 'پورت',
  user: 'نام کاربری',
  password: 'رمز عبور',
  database: 'نام پایگاه داده',
  save: 'ذخیره و اتصال',
  saving: 'در حال ذخیره...',
  errorTitle: 'خطا در اتصال به پایگاه داده',
  saved: 'تنظیمات ذخیره شد',
  saveFailed: 'خطا در ذخیره تنظیمات',
  authPluginHint:
    "این برنامه با پلاگین mysql_native_password یا caching_sha2_password کار میکند. روی سرور MySQL اجرا کنید: ALTER USER 'user'@'host' IDENTIFIED WITH mysql_native_password BY 'password'; FLUSH PRIVILEGES;",
};

type Settings = Omit<EnvConfig, 'has_env_file'>;

export const defaultSettings: Settings = { host: '127.0.0.1', port: 3306, user: 'root', password: '', database: 'korvel' };

/** The form's values from the stored settings, keeping a default where the answer leaves one out. */
export function settingsFromEnv(env: Partial<EnvConfig>): Settings {
  return {
    host: env.host || defaultSettings.host,
    port: env.port ?? defaultSettings.port,
    user: env.user ?? defaultSettings.user,
    password: env.password ?? '',
    database: env.database || defaultSettings.database,
  };
}

/** The port as typed: a decimal integer, 3306 for no number or 0. */
export function portFromInput(text: string): number {
  const port = parseInt(text, 10);
  return Number.isNaN(port) || port === 0 ? 3306 : port;
}

// The form's fields in order, all written left to right.
const fields: { key: keyof Settings; type: string; placeholder?: string }[] = [
  { key: 'host', type: 'text', placeholder: '127.0.0.1' },
  { key: 'port', type: 'number' },
  { key: 'user', type: 'text', placeholder: 'root' },
  { key: 'password', type: 'password', placeholder: '••••••••' },
  { key: 'database', type: 'text', placeholder: 'korvel' },
];

interface Props {
  dbError?: string | null;
  onSaveSuccess: () => void;
}

export default function DatabaseConfigScreen({ dbError, onSaveSuccess }: Props) {
  const [settings, setSettings] = useState<Settings>(defaultSettings);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    let live = true;
    getEnvConfig()
      .then((env) => live && setSettings(settingsFromEnv(env)))
      .catch(() => undefined)
      .finally(() => live && setLoading(false));
    return () => {
      live = false;
    };
  }, []);

  const set = (key: keyof Settings, value: string | number) => setSettings((s) => ({ ...s, [key]: value }));

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setSaving(true);
    try {
      await saveEnvConfig(settings);
      toast.success(translations.saved);
      onSaveSuccess();
    } catch (err) {
      console.error('Failed to save database settings:', err);
      toast.error(err instanceof Error && err.message ? err.message : translations.saveFailed);
    } finally {
      setSaving(false);
    }
  };

  if (loading) {
    return (
      <AuthBackground>
        <div className="h-12 w-12 animate-spin rounded-full border-4 border-indigo-600 border-t-transparent" />
      </AuthBackground>
    );
  }

  const input =
    'w-full rounded-xl border border-gray-300 bg-white/70 px-4 py-3 text-left text-gray-900 focus:border-indigo-500 focus:outline-none focus:ring-2 focus:ring-indigo-500/30 dark:border-gray-600 dark:bg-gray-700/70 dark:text-white';
  const label = 'mb-2 block text-sm font-medium text-gray-700 dark:text-gray-300';

  return (
    <AuthBackground>
      <AuthCard>
        <div className="mb-6 text-center">
          <div className="mx-auto mb-4 flex h-16 w-16 items-center justify-center rounded-2xl bg-gradient-to-br from-indigo-600 to-cyan-500 shadow-lg">
            <Database className="text-white" size={32} />
          </div>
          <h1 className="text-2xl font-bold text-gray-900 dark:text-white">{translations.title}</h1>
          <p className="mt-2 text-sm text-gray-600 dark:text-gray-400">{translations.subtitle}</p>
        </div>

        {dbError && (
          <div className="mb-6 rounded-xl border border-red-200 bg-red-50 p-4 dark:border-red-800 dark:bg-red-900/30">
            <p className="font-semibold text-red-700 dark:text-red-300">{translations.errorTitle}</p>
            <p className="mt-1 break-all text-sm text-red-600 dark:text-red-400">{dbError}</p>
            {dbError.includes('sha256_password') && (
              <p className="mt-2 text-right text-sm text-amber-700 dark:text-amber-400">{translations.authPluginHint}</p>
            )}
          </div>
        )}

        <form onSubmit={submit} className="space-y-4">
          {fields.map(({ key, type, placeholder }) => (
            <div key={key}>
              <label className={label}>{translations[key]}</label>
              <input
                dir="ltr"
                type={type}
                className={input}
                placeholder={placeholder}
                min={key === 'port' ? 1 : undefined}
                max={key === 'port' ? 65535 : undefined}
                value={settings[key]}
                onChange={(e) => set(key, key === 'port' ? portFromInput(e.target.value) : e.target.value)}
              />
            </div>
          ))}
          <button
            type="submit"
            disabled={saving}
            className="w-full rounded-xl bg-gradient-to-r from-indigo-600 to-cyan-500 py-3 font-semibold text-white shadow-lg disabled:cursor-not-allowed disabled:opacity-60"
          >
            {saving ? translations.saving : translations.save}
          </button>
        </form>
      </AuthCard>
    </AuthBackground>
  );
}
