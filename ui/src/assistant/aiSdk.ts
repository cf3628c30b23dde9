// The AI service's browser SDK, loaded on demand by the AI pages with the stored credentials.
import { storeAiCredentials } from './aiCredentials';

/** Where the program's setting points when it hands the interface none. */
const DEFAULT_SDK_URL = 'https://js.puter.com/v2/';

type AiWindow = Window & {
  __KORVEL_AI_SDK_URL__?: string;
  puter?: { ai?: { chat?: unknown } };
};

function aiWindow(): AiWindow | null {
  return typeof window === 'undefined' || typeof document === 'undefined' ? null : (window as AiWindow);
}

/** The SDK script's address, as the program hands it to the page. */
export function aiSdkUrl(): string {
  return aiWindow()?.__KORVEL_AI_SDK_URL__ || DEFAULT_SDK_URL;
}

/** Whether the SDK's chat function is present. */
export function isAiSdkReady(): boolean {
  return typeof aiWindow()?.puter?.ai?.chat === 'function';
}

/**
 * Makes the SDK available with these credentials; never rejects. The query of the SDK's
 * address is the one place the credentials are handed to it.
 */
export function loadAiSdk(appId: string, authToken: string): Promise<boolean> {
  const win = aiWindow();
  if (!win) return Promise.resolve(false);
  if (isAiSdkReady()) {
    storeAiCredentials(appId, authToken);
    return Promise.resolve(true);
  }
  const base = aiSdkUrl();
  const earlier = Array.from(document.querySelectorAll('script')).find((script) =>
    (script.getAttribute('src') ?? '').startsWith(base),
  );
  earlier?.remove();
  return new Promise((resolve) => {
    const script = document.createElement('script');
    script.src = `${base}?${new URLSearchParams({ appId, authToken }).toString()}`;
    script.async = true;
    script.onload = () => {
      const ready = isAiSdkReady();
      if (ready) storeAiCredentials(appId, authToken);
      resolve(ready);
    };
    script.onerror = () => resolve(false);
    document.body.appendChild(script);
  });
}
