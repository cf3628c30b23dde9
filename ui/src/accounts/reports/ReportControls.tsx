// The choices of the reports screen: type, range, party, profit options and the generate button.
import { FileBarChart } from 'lucide-react';
import DatePicker from '../../kit/components/DatePicker';
import { keepClearMark } from '../../kit/components/keepClear';
import { inputClass } from '../../kit/formParts';
import type { ProfitOptions } from './profitReport';
import { reportTypes, type ReportRow, type ReportType } from './reportTypes';
import { reportTexts as t } from './reportTexts';
import { timeRangePresets } from '../../kit/timeRangePresets';

export type Party = 'customer' | 'supplier';
export type RangeEnd = 'from' | 'to';

export const partyOf = (type: ReportType): Party | null =>
  type === 'customers' || type === 'receivables' ? 'customer' : type === 'suppliers' || type === 'payables' ? 'supplier' : null;

interface ReportControlsProps {
  type: ReportType;
  onType: (type: ReportType) => void;
  from: string;
  to: string;
  onRange: (from: string, to: string) => void;
  /** Whether an end of the range holds a text that is no date: generating is then refused, not held back. */
  refused: boolean;
  onRefusal: (end: RangeEnd, refused: boolean) => void;
  parties: ReportRow[];
  partiesLoading: boolean;
  partyId: string;
  onPartyId: (id: string) => void;
  profit: Required<ProfitOptions>;
  onProfit: (options: Required<ProfitOptions>) => void;
  generating: boolean;
  onGenerate: () => void;
}

const label = 'mb-2 block text-sm font-medium text-gray-700 dark:text-gray-300';

export default function ReportControls(props: ReportControlsProps) {
  const { type, from, to, profit } = props;
  const party = partyOf(type);
  return (
    <div className="report-screen-only mb-8 rounded-2xl bg-white p-6 shadow-xl dark:bg-gray-900">
      <h1 className="mb-6 flex items-center gap-3 text-2xl font-black text-gray-900 dark:text-white">
        <FileBarChart className="text-purple-600" />
        {t.heading}
      </h1>

      <span className={label}>{t.type}</span>
      <div className="mb-6 grid grid-cols-2 gap-3 lg:grid-cols-4">
        {reportTypes.map((option) => (
          <button
            key={option.value}
            type="button"
            onClick={() => props.onType(option.value)}
            aria-pressed={option.value === type}
            className={`rounded-xl px-4 py-3 text-sm font-semibold transition-colors ${
              option.value === type
                ? 'bg-gradient-to-r from-purple-600 to-blue-600 text-white shadow'
                : 'bg-gray-100 text-gray-700 hover:bg-gray-200 dark:bg-gray-800 dark:text-gray-200'
            }`}
          >
            {option.label}
          </button>
        ))}
      </div>

      <div className="mb-6 grid grid-cols-1 gap-4 md:grid-cols-2">
        <div {...keepClearMark}>
          <span className={label}>{t.from}</span>
          <DatePicker value={from} onChange={(v) => props.onRange(v, to)} onRefusal={(r) => props.onRefusal('from', r)} placeholder={t.fromPlaceholder} />
        </div>
        <div {...keepClearMark}>
          <span className={label}>{t.to}</span>
          <DatePicker value={to} onChange={(v) => props.onRange(from, v)} onRefusal={(r) => props.onRefusal('to', r)} placeholder={t.toPlaceholder} />
        </div>
      </div>

      {party && (
        <label className="mb-6 block">
          <span className={label}>{party === 'customer' ? t.customer : t.supplier}</span>
          <select
            className={inputClass}
            value={props.partyId}
            disabled={props.partiesLoading}
            onChange={(e) => props.onPartyId(e.target.value)}
            data-party={party}
          >
            <option value="">{party === 'customer' ? t.allCustomers : t.allSuppliers}</option>
            {props.parties.map((row) => (
              <option key={String(row.id)} value={String(row.id)}>
                {String(row.full_name ?? '')}
              </option>
            ))}
          </select>
        </label>
      )}

      <span className={label}>{t.presets}</span>
      <div className="mb-6 flex flex-wrap gap-2">
        {timeRangePresets.map((preset) => (
          <button
            key={preset.id}
            type="button"
            data-preset={preset.id}
            onClick={() => {
              const range = preset.range();
              props.onRange(range.from, range.to);
            }}
            className="rounded-full bg-purple-50 px-4 py-2 text-sm font-medium text-purple-700 hover:bg-purple-100 dark:bg-purple-900/30 dark:text-purple-200"
          >
            {preset.label}
          </button>
        ))}
      </div>

      {type === 'profit' && (
        <div className="mb-6 rounded-xl border border-gray-200 p-4 dark:border-gray-700">
          <p className="mb-3 font-semibold text-gray-800 dark:text-gray-100">{t.advanced}</p>
          <label className="mb-3 flex items-center gap-2 text-gray-700 dark:text-gray-200">
            <input
              type="checkbox"
              checked={profit.includeExpenses}
              onChange={(e) => props.onProfit({ ...profit, includeExpenses: e.target.checked })}
            />
            {t.includeExpenses}
          </label>
          <label className="flex items-center gap-3 text-gray-700 dark:text-gray-200">
            {t.groupBy}
            <select
              className={`${inputClass} w-auto`}
              value={profit.groupBy}
              onChange={(e) => props.onProfit({ ...profit, groupBy: e.target.value as Required<ProfitOptions>['groupBy'] })}
              data-group-by
            >
              {t.groupings.map((g) => (
                <option key={g.value} value={g.value}>
                  {g.label}
                </option>
              ))}
            </select>
          </label>
        </div>
      )}

      {/* A range end that is no date leaves the button pressable: the press is refused with the field's message. */}
      <button
        {...keepClearMark}
        type="button"
        onClick={props.onGenerate}
        disabled={props.generating || (!props.refused && (!from || !to))}
        className="w-full rounded-xl bg-gradient-to-r from-purple-600 to-blue-600 px-6 py-3 font-bold text-white shadow hover:from-purple-700 hover:to-blue-700 disabled:opacity-60"
      >
        {props.generating ? t.generating : t.generate}
      </button>
    </div>
  );
}
