// The blue box that asks for the AI service's app id and token on the AI pages.
import { inputClass } from '../kit/formParts';
import { credentialTexts as t, type AiCredentials } from './useAiCredentials';

interface Props {
  credentials: AiCredentials;
  intro: string;
  appIdLabel: string;
  tokenLabel: string;
  clearError: () => void;
}

export default function AiCredentialsForm({ credentials: c, intro, appIdLabel, tokenLabel, clearError }: Props) {
  return (
    <div className="space-y-3 rounded-xl bg-blue-50 p-4 dark:bg-blue-900/30">
      <p className="text-sm text-blue-800 dark:text-blue-200">{intro}</p>
      <label className="block text-sm">
        {appIdLabel}
        <input
          className={inputClass}
          value={c.appId}
          placeholder={t.appIdPlaceholder}
          disabled={c.applying}
          onChange={(e) => {
            c.setAppId(e.target.value);
            clearError();
          }}
        />
      </label>
      <label className="block text-sm">
        {tokenLabel}
        <input
          type="password"
          className={inputClass}
          value={c.token}
          placeholder={t.tokenPlaceholder}
          disabled={c.applying}
          onChange={(e) => {
            c.setToken(e.target.value);
            clearError();
          }}
        />
      </label>
      <button
        type="button"
        onClick={() => void c.apply()}
        disabled={c.applying || !c.appId.trim() || !c.token.trim()}
        className="rounded-xl bg-blue-600 px-5 py-2 font-semibold text-white disabled:opacity-50"
      >
        {c.applying ? t.applying : t.apply}
      </button>
    </div>
  );
}
