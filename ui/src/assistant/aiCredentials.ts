// The AI service's credentials in the interface: kept in local storage, fetched from the
// program's local server, which receives them from the AI chat page.

export const APP_ID_KEY = 'puter.app.id';
export const AUTH_TOKEN_KEY = 'puter.auth.token';
/** The model chosen on the AI pages (read and written by them only). */
export const MODEL_KEY = 'korvel_puter_model';
/** Earlier keys of the same two values; only ever removed. */
export const EARLIER_KEYS = ['korvel_puter_app_id', 'korvel_puter_auth_token'] as const;

export const CREDENTIALS_URL = 'http://127.0.0.1:5021/api/get-credentials';

function readKey(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Whether both credentials are in local storage, neither empty. */
export function haveAiCredentials(): boolean {
  return Boolean(readKey(APP_ID_KEY)) && Boolean(readKey(AUTH_TOKEN_KEY));
}

/** The stored credentials, empty texts for what is missing. */
export function storedAiCredentials(): { appId: string; authToken: string } {
  return { appId: readKey(APP_ID_KEY) ?? '', authToken: readKey(AUTH_TOKEN_KEY) ?? '' };
}

/** The model chosen on the AI report page; empty for the service's default. */
export function storedAiModel(): string {
  return readKey(MODEL_KEY) ?? '';
}

/** Stores both values and drops the earlier keys; answers whether the writes succeeded. */
export function storeAiCredentials(appId: string, authToken: string): boolean {
  try {
    localStorage.setItem(APP_ID_KEY, appId);
    localStorage.setItem(AUTH_TOKEN_KEY, authToken);
    for (const key of EARLIER_KEYS) localStorage.removeItem(key);
    return true;
  } catch {
    return false;
  }
}

/** One request to the local server; true when both values came and were stored. Silent. */
export async function fetchAiCredentials(): Promise<boolean> {
  try {
    const answer = await fetch(CREDENTIALS_URL);
    if (!answer.ok) return false;
    const record = (await answer.json()) as { app_id?: unknown; auth_token?: unknown };
    const appId = record?.app_id;
    const authToken = record?.auth_token;
    if (typeof appId !== 'string' || typeof authToken !== 'string' || !appId || !authToken) return false;
    try {
      localStorage.setItem(APP_ID_KEY, appId);
      localStorage.setItem(AUTH_TOKEN_KEY, authToken);
      return true;
    } catch {
      return false;
    }
  } catch {
    return false;
  }
}
