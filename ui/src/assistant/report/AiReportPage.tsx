// The AI report page: a request in plain words becomes a printable report of tables and
// charts, written by the AI service with the report engine.
import { useCallback, useEffect, useState } from 'react';
import toast from 'react-hot-toast';
import ExcelJS from 'exceljs';
import { getCompanySettings } from '../../commands/company';
import type { CompanySettings } from '../../commands/types';
import { reportFileName, saveWorkbook } from '../../kit/workbook';
import { timeRangePresets, type TimeRangePreset } from '../../kit/timeRangePresets';
import { BackButton, inputClass } from '../../kit/formParts';
import { MODEL_KEY, storedAiModel } from '../aiCredentials';
import { isAiSdkReady } from '../aiSdk';
import AiCredentialsForm from '../AiCredentialsForm';
import { useAiCredentials } from '../useAiCredentials';
import { fillAiWorkbook, hasExportableSections } from './aiReportData';
import { generateAiReport, type AiReport, type ChatMessage } from './aiReportEngine';
import { appendTimeRange, pushHistory, readHistory, READY_REQUESTS, type HistoryEntry } from './aiReportHistory';
import { aiReportTexts as t } from './aiReportTexts';
import { AiReportChart, AiReportTable } from './AiReportView';

const PRINT_RULES = `
@media print {
  .ai-no-print { display: none !important; }
  .ai-report-page { background: #fff !important; }
  .ai-report-article { box-shadow: none !important; border: none !important; width: 100% !important; }
  .ai-report-header { display: flex; flex-wrap: wrap; justify-content: space-between; gap: 1.5rem; margin-bottom: 2rem; padding-bottom: 1rem; border-bottom: 2px solid #e5e7eb; }
  .ai-report-header img { width: 80px; height: 80px; object-fit: contain; }
  .ai-report-header h2 { font-size: 1.5rem; font-weight: 700; color: #111827; }
  .ai-report-header p { font-size: 0.875rem; color: #4b5563; }
}`;

const chip = (selected: boolean) =>
  `rounded-full px-3 py-1 text-sm ${selected ? 'bg-blue-600 text-white' : 'bg-gray-100 text-gray-700 dark:bg-gray-700 dark:text-gray-200'} disabled:opacity-50`;

export default function AiReportPage({ onBack }: { onBack: () => void }) {
  const [request, setRequest] = useState('');
  const [generating, setGenerating] = useState(false);
  const [error, setError] = useState('');
  const [report, setReport] = useState<AiReport | null>(null);
  const [messages, setMessages] = useState<ChatMessage[]>([]);
  const [correction, setCorrection] = useState('');
  const [model, setModel] = useState(storedAiModel);
  const [range, setRange] = useState<TimeRangePreset | null>(null);
  const [exporting, setExporting] = useState(false);
  const [history, setHistory] = useState<HistoryEntry[]>(readHistory);
  const [company, setCompany] = useState<CompanySettings | null>(null);
  const credentials = useAiCredentials(setError);
  const { ready, setReady } = credentials;

  useEffect(() => {
    getCompanySettings()
      .then(setCompany)
      .catch((failure) => console.error('Error loading company settings:', failure));
  }, []);

  useEffect(() => {
    if (!ready && isAiSdkReady()) setReady(true);
  }, [ready, setReady]);

  const usable = ready && isAiSdkReady();

  const generate = useCallback(
    async (prompt: string, refinement?: { previous: ChatMessage[]; text: string }) => {
      setGenerating(true);
      setError('');
      setReport(null);
      try {
        const result = await generateAiReport(prompt, {
          model: model || undefined,
          previousMessages: refinement?.previous,
          refinementText: refinement?.text,
        });
        setReport(result.report);
        setMessages(result.messages);
        setHistory((earlier) => pushHistory(earlier, refinement ? refinement.text : prompt, result.report));
      } catch (failure) {
        setError(failure instanceof Error ? failure.message : String(failure));
      } finally {
        setGenerating(false);
      }
    },
    [model],
  );

  function submit(given?: string, fromHistory = false) {
    const text = (given ?? request).trim();
    if (!text) return;
    void generate(fromHistory ? text : appendTimeRange(text, range ? range.range(new Date()) : null));
  }

  function correct() {
    const text = correction.trim();
    if (!text || messages.length === 0) return;
    setCorrection('');
    void generate(text, { previous: messages, text });
  }

  async function exportExcel() {
    if (!report) return;
    if (!hasExportableSections(report)) {
      toast.error(t.nothingToExport);
      return;
    }
    setExporting(true);
    try {
      const workbook = new ExcelJS.Workbook();
      fillAiWorkbook(workbook, report);
      await saveWorkbook(workbook, reportFileName(report.title));
      toast.success(t.exported);
    } catch {
      toast.error(t.exportFailed);
    } finally {
      setExporting(false);
    }
  }

  function chooseModel(value: string) {
    setModel(value);
    try {
      localStorage.setItem(MODEL_KEY, value);
    } catch {
      // the choice holds for this visit
    }
  }

  return (
    <div className="ai-report-page min-h-screen p-6" dir="rtl">
      <style>{PRINT_RULES}</style>
      <div className="ai-no-print">
        <BackButton label={t.back} onBack={onBack} />
        <section className="mb-6 rounded-2xl bg-white p-6 shadow dark:bg-gray-800">
          <h1 className="text-2xl font-bold text-gray-900 dark:text-white">{t.title}</h1>
          <p className="mt-1 text-gray-600 dark:text-gray-300">{t.intro}</p>
          {!usable ? (
            <div className="mt-4">
              <AiCredentialsForm credentials={credentials} intro={t.needCredentials} appIdLabel={t.appIdLabel}
                tokenLabel={t.tokenLabel} clearError={() => setError('')} />
            </div>
          ) : (
            <div className="mt-4 space-y-4">
              <div className="flex flex-wrap gap-2">
                {READY_REQUESTS.map((ready_) => (
                  <button key={ready_.label} type="button" className={chip(false)} disabled={generating} onClick={() => submit(ready_.request)}>
                    {ready_.label}
                  </button>
                ))}
              </div>
              <div className="flex flex-wrap items-center gap-2">
                <span className="text-sm text-gray-600 dark:text-gray-300">{t.timeRange}</span>
                {timeRangePresets.map((preset) => (
                  <button key={preset.id} type="button" className={chip(range?.id === preset.id)}
                    onClick={() => setRange(range?.id === preset.id ? null : preset)}>
                    {preset.label}
                  </button>
                ))}
              </div>
              <label className="block text-sm">
                {t.model}
                <select className={inputClass} value={model} onChange={(e) => chooseModel(e.target.value)}>
                  <option value="">{t.defaultModel}</option>
                </select>
              </label>
              <textarea rows={3} className={inputClass} value={request} placeholder={t.requestPlaceholder} disabled={generating}
                onChange={(e) => setRequest(e.target.value)} />
              <button type="button" onClick={() => submit()} disabled={generating || !request.trim()}
                className="rounded-xl bg-blue-600 px-5 py-2 font-semibold text-white disabled:opacity-50">
                {generating ? t.generating : t.generate}
              </button>
            </div>
          )}
        </section>

        {history.length > 0 && (
          <section className="mb-6 rounded-2xl bg-white p-4 shadow dark:bg-gray-800">
            <h2 className="mb-2 font-semibold">{t.history}</h2>
            {history.map((entry) => (
              <div key={entry.id} className="flex items-center justify-between gap-3 border-t border-gray-100 py-2 text-sm dark:border-gray-700">
                <span title={entry.prompt}>{entry.title}</span>
                <span className="text-gray-500">{new Date(entry.timestamp).toLocaleDateString('fa-IR')}</span>
                <span className="flex gap-2">
                  <button type="button" className="text-blue-600 disabled:opacity-50" disabled={generating} onClick={() => submit(entry.prompt, true)}>{t.again}</button>
                  <button type="button" className="text-gray-600" onClick={() => setRequest(entry.prompt)}>{t.edit}</button>
                </span>
              </div>
            ))}
          </section>
        )}

        {generating && (
          <p role="status" className="mb-6 flex items-center justify-center gap-3 text-gray-600">
            <span className="h-6 w-6 animate-spin rounded-full border-2 border-purple-600 border-t-transparent" />
            {t.wait}
          </p>
        )}
        {error && <div className="mb-6 rounded-xl bg-red-50 p-4 text-red-700">{error}</div>}
      </div>

      {report && !generating && (
        <>
          <div className="ai-no-print mb-4 space-y-3">
            <div className="flex gap-3">
              <button type="button" onClick={() => window.print()} className="rounded-xl bg-slate-800 px-4 py-2 text-white">{t.print}</button>
              <button type="button" onClick={() => void exportExcel()} disabled={exporting} className="rounded-xl bg-green-600 px-4 py-2 text-white disabled:opacity-50">
                {exporting ? t.preparing : t.excel}
              </button>
            </div>
            <div className="flex items-end gap-2">
              <label className="block flex-1 text-sm">
                {t.correction}
                <input className={inputClass} value={correction} placeholder={t.correctionPlaceholder} onChange={(e) => setCorrection(e.target.value)} />
              </label>
              <button type="button" onClick={correct} disabled={generating || !correction.trim()} className="rounded-xl bg-blue-600 px-4 py-3 text-white disabled:opacity-50">
                {t.apply}
              </button>
            </div>
          </div>
          <article className="ai-report-article space-y-6 rounded-2xl bg-white p-6 shadow dark:bg-gray-800">
            <header className="ai-report-header flex flex-wrap justify-between gap-6">
              <div>
                {company?.logo && <img src={company.logo} alt="Company Logo" className="h-20 w-20 object-contain" />}
                <h2 className="text-xl font-bold">{company?.name || t.company}</h2>
                {company?.phone && <p>{t.phone}{company.phone}</p>}
                {company?.address && <p>{t.address}{company.address}</p>}
              </div>
              <div>
                <h2 className="text-xl font-bold">{report.title}</h2>
                {report.summary && <p>{report.summary}</p>}
              </div>
            </header>
            {report.sections.map((section, index) => (
              <section key={index}>
                {section.title && <h3 className="mb-2 font-semibold">{section.title}</h3>}
                {section.type === 'table' && <AiReportTable table={section.table} />}
                {section.type === 'chart' && <AiReportChart chart={section.chart} index={index} />}
              </section>
            ))}
          </article>
        </>
      )}
    </div>
  );
}
