// Creates or updates a simple record from one sentence: the AI service reads it as an
// intent, which is checked and carried out at once. The dialog stays mounted with the
// dashboard, so its chat and fields outlive closing it.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { X } from 'lucide-react';
import { inputClass } from '../../kit/formParts';
import { storedAiModel } from '../aiCredentials';
import { loadAiSdk } from '../aiSdk';
import AiCredentialsForm from '../AiCredentialsForm';
import { useAiCredentials } from '../useAiCredentials';
import { dataEntryTexts as t } from './dataEntryTexts';
import { sendDataEntry } from './sendDataEntry';

interface Props {
  open: boolean;
  onClose: () => void;
  onSuccess: () => void;
}

interface ChatEntry {
  role: 'user' | 'assistant';
  content: string;
}

export default function AiCreateUpdateDialog({ open, onClose, onSuccess }: Props) {
  const [error, setError] = useState('');
  const credentials = useAiCredentials(setError);
  const { appId, token, ready, setReady } = credentials;
  const [chat, setChat] = useState<ChatEntry[]>([]);
  const [text, setText] = useState('');
  const [busy, setBusy] = useState(false);
  const end = useRef<HTMLDivElement>(null);

  // Credentials already at hand load the SDK as soon as the dialog is open.
  useEffect(() => {
    if (!open || ready || !appId.trim() || !token.trim()) return;
    let current = true;
    void loadAiSdk(appId.trim(), token.trim()).then((loaded) => {
      if (current) setReady(loaded);
    });
    return () => {
      current = false;
    };
  }, [open, ready, appId, token, setReady]);

  useEffect(() => {
    end.current?.scrollIntoView?.({ behavior: 'smooth', block: 'end' });
  }, [chat, busy]);

  async function send(given?: string) {
    const message = (given ?? text).trim();
    if (!message || busy) return;
    setChat((earlier) => [...earlier, { role: 'user', content: message }]);
    setText('');
    setBusy(true);
    setError('');
    const outcome = await sendDataEntry(message, storedAiModel());
    setChat((earlier) => [...earlier, { role: 'assistant', content: outcome.message }]);
    setBusy(false);
    if (outcome.success) onSuccess();
  }

  function onKeyDown(event: KeyboardEvent<HTMLTextAreaElement>) {
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      void send();
    }
  }

  if (!open) return null;
  return (
    <div className="fixed inset-0 z-[60] flex items-center justify-center p-4" dir="rtl">
      <div className="absolute inset-0 bg-black/50 backdrop-blur-sm" onClick={onClose} data-testid="ai-dialog-backdrop" />
      <div className="relative flex max-h-[85vh] w-full max-w-2xl flex-col rounded-2xl bg-white shadow-2xl dark:bg-gray-800 dark:text-gray-100">
        <div className="flex items-center justify-between border-b border-gray-200 p-4 dark:border-gray-700">
          <h2 className="text-lg font-bold text-gray-900 dark:text-white">{t.title}</h2>
          <button type="button" aria-label={t.close} onClick={onClose} className="rounded-lg p-1 text-gray-500 hover:bg-gray-100 dark:hover:bg-gray-700">
            <X size={20} />
          </button>
        </div>
        <div className="flex-1 space-y-4 overflow-y-auto p-4">
          {!ready ? (
            <AiCredentialsForm credentials={credentials} intro={t.needCredentials} appIdLabel={t.appIdLabel}
              tokenLabel={t.tokenLabel} clearError={() => setError('')} />
          ) : (
            <>
              <div className="flex flex-wrap gap-2">
                {t.suggestions.map((suggestion) => (
                  <button key={suggestion} type="button" disabled={busy} onClick={() => void send(suggestion)}
                    className="rounded-full bg-violet-100 px-3 py-1 text-sm text-violet-800 disabled:opacity-50 dark:bg-violet-900/40 dark:text-violet-200">
                    {suggestion}
                  </button>
                ))}
              </div>
              <div className="space-y-2" data-testid="ai-dialog-chat">
                {chat.map((entry, n) => (
                  <div key={n} className={`flex ${entry.role === 'user' ? 'justify-start' : 'justify-end'}`}>
                    <p data-role={entry.role}
                      className={`max-w-[85%] whitespace-pre-wrap rounded-2xl px-4 py-2 text-sm ${entry.role === 'user' ? 'bg-purple-600 text-white' : 'bg-blue-100 text-blue-900 dark:bg-blue-900/40 dark:text-blue-100'}`}>
                      {entry.content}
                    </p>
                  </div>
                ))}
                {busy && (
                  <div className="flex justify-end">
                    <p className="rounded-2xl bg-blue-100 px-4 py-2 text-sm text-blue-900">{t.processing}</p>
                  </div>
                )}
                <div ref={end} />
              </div>
              <div className="flex items-end gap-2">
                <textarea rows={2} className={inputClass} value={text} placeholder={t.placeholder} disabled={busy}
                  onChange={(e) => setText(e.target.value)} onKeyDown={onKeyDown} />
                <button type="button" onClick={() => void send()} disabled={busy || !text.trim()}
                  className="rounded-xl bg-violet-600 px-5 py-3 font-semibold text-white disabled:opacity-50">
                  {t.send}
                </button>
              </div>
            </>
          )}
          {error && <div className="rounded-xl bg-red-50 p-3 text-sm text-red-700">{error}</div>}
        </div>
      </div>
    </div>
  );
}
