// Keeps asking the local server for the AI service's credentials while one is missing.
import { fetchAiCredentials, haveAiCredentials } from './aiCredentials';

/** Checks at once and every `intervalMs`; the returned function stops it. */
export function startAiCredentialPolling(intervalMs = 5000): () => void {
  const check = () => {
    if (!haveAiCredentials()) void fetchAiCredentials();
  };
  check();
  const timer = setInterval(check, intervalMs);
  return () => clearInterval(timer);
}
