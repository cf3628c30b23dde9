// The two credential fields of the AI pages and their "اعمال": the SDK loads with them.
import { useState } from 'react';
import { storeAiCredentials, storedAiCredentials } from './aiCredentials';
import { isAiSdkReady, loadAiSdk } from './aiSdk';

export const credentialTexts = {
  appIdPlaceholder: 'مثال: my-app-id',
  tokenPlaceholder: 'توکن خود را وارد کنید',
  apply: 'اعمال',
  applying: 'در حال اعمال…',
  bothFields: 'هر دو فیلد «شناسه اپ Puter» و «توکن احراز هویت Puter» را وارد کنید.',
  loadFailed: 'بارگذاری Puter ناموفق بود یا ai.chat در دسترس نیست. اتصال شبکه و مقدارهای وارد شده را بررسی کنید.',
} as const;

export interface AiCredentials {
  appId: string;
  token: string;
  setAppId: (text: string) => void;
  setToken: (text: string) => void;
  applying: boolean;
  ready: boolean;
  setReady: (ready: boolean) => void;
  /** Loads the SDK with the trimmed fields; `showError` gets the reason it did not, or ''. */
  apply: () => Promise<void>;
}

export function useAiCredentials(showError: (text: string) => void): AiCredentials {
  const [appId, setAppId] = useState(() => storedAiCredentials().appId);
  const [token, setToken] = useState(() => storedAiCredentials().authToken);
  const [applying, setApplying] = useState(false);
  const [ready, setReady] = useState(isAiSdkReady);

  async function apply() {
    const id = appId.trim();
    const secret = token.trim();
    if (!id || !secret) {
      showError(credentialTexts.bothFields);
      return;
    }
    showError('');
    setApplying(true);
    setReady(false);
    const loaded = await loadAiSdk(id, secret);
    setApplying(false);
    if (loaded) {
      setReady(true);
      storeAiCredentials(id, secret);
    } else {
      showError(credentialTexts.loadFailed);
    }
  }

  return { appId, token, setAppId, setToken, applying, ready, setReady, apply };
}
