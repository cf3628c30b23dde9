// The AI report page's ready-made requests, its time range and its history of reports.
import type { DateRange } from '../../kit/timeRangePresets';
import type { AiReport } from './aiReportEngine';

export const HISTORY_KEY = 'korvel_ai_report_history';
const HISTORY_SIZE = 5;

export const READY_REQUESTS: { label: string; request: string }[] = [
  { label: 'درآمد ماهانه ۶ ماه گذشته', request: 'درآمد ماهانه ۶ ماه گذشته به تفکیک ماه' },
  { label: 'فروش به تفکیک محصول', request: 'تعداد و مبلغ فروش به تفکیک محصول' },
  { label: 'مقایسه خرید و فروش هر ماه', request: 'مقایسه مجموع خرید و فروش هر ماه' },
  { label: 'ده محصول پرفروش', request: 'ده محصول پرفروش بر اساس تعداد یا مبلغ' },
  { label: 'هزینههای هر ماه', request: 'مجموع هزینهها (expenses) به تفکیک ماه' },
  { label: 'وضعیت موجودی انبار', request: 'وضعیت موجودی انبار (محصولات و تعداد)' },
];

export interface HistoryEntry {
  id: number;
  prompt: string;
  title: string;
  timestamp: number;
  report: AiReport;
}

export function appendTimeRange(text: string, range: DateRange | null): string {
  return range ? `${text} [بازهٔ زمانی: از ${range.from} تا ${range.to}]` : text;
}

export function readHistory(): HistoryEntry[] {
  try {
    const parsed: unknown = JSON.parse(localStorage.getItem(HISTORY_KEY) ?? '[]');
    return Array.isArray(parsed) ? (parsed as HistoryEntry[]).slice(0, HISTORY_SIZE) : [];
  } catch {
    return [];
  }
}

/** The history with a new entry at its head, cut to five and stored. */
export function pushHistory(history: HistoryEntry[], prompt: string, report: AiReport, now = Date.now()): HistoryEntry[] {
  const next = [{ id: now, prompt, title: report.title, timestamp: now, report }, ...history].slice(0, HISTORY_SIZE);
  try {
    localStorage.setItem(HISTORY_KEY, JSON.stringify(next));
  } catch {
    // the page keeps its history in memory all the same
  }
  return next;
}
