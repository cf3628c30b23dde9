// The report card: the company's letterhead, then each section as cards or a table.
import type { CompanySettings } from '../../commands/types';
import { gregorianToPersian } from '../../kit/dates';
import { usePrintedImage } from '../../kit/printedImage';
import type { ReportData, ReportRow, ReportSection } from './reportTypes';
import { reportTexts as t } from './reportTexts';
import NameText from '../../kit/components/NameText';

// A value is shown in an isolate of its own direction: a figure ("-42,530", "-596.6٪") reads
// left to right with its sign in front, a name right to left.
function cellText(row: ReportRow, key: string): string {
  const value = row[key];
  return value === null || value === undefined || value === '' ? '-' : String(value);
}

// A figure, a date or "-" stays whole; any other text (a name, a note) wraps in its column and
// breaks a word longer than its line, so that the table keeps to the page.
const figure = /^[-+]?[\d.,/%٪]*$/;

function Cell({ text }: { text: string }) {
  return <bdi>{figure.test(text) ? text : <NameText text={text} />}</bdi>;
}

const LOGO_BOX = 80;

function Letterhead({ report, company }: { report: ReportData; company: CompanySettings | null }) {
  const logo = usePrintedImage(company?.logo, LOGO_BOX);
  return (
    <div className="report-letterhead mb-8 flex flex-wrap items-start justify-between gap-6 border-b-2 border-gray-200 pb-4 dark:border-gray-700">
      <div className="flex items-center gap-4">
        {logo && <img src={logo} alt="" className="report-logo h-20 w-20 object-contain" />}
        <div>
          <h2 className="report-heading text-2xl font-bold text-gray-900 dark:text-white">{company?.name || t.companyFallback}</h2>
          {company?.phone && <p className="report-line text-sm text-gray-600 dark:text-gray-300">{t.phone + company.phone}</p>}
          {company?.address && <p className="report-line text-sm text-gray-600 dark:text-gray-300">{t.address + company.address}</p>}
        </div>
      </div>
      <div className="text-left">
        <h2 className="report-heading text-2xl font-bold text-gray-900 dark:text-white">{report.title}</h2>
        <p className="report-line text-sm text-gray-600 dark:text-gray-300">
          {`${t.fromLine}${gregorianToPersian(report.dateRange.from)}${t.toLine} ${gregorianToPersian(report.dateRange.to)}`}
        </p>
      </div>
    </div>
  );
}

function Section({ section }: { section: ReportSection }) {
  return (
    <section className="mb-8">
      <h3 className="mb-4 text-lg font-bold text-gray-800 dark:text-gray-100">{section.title}</h3>
      {section.type === 'summary' ? (
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-4">
          {section.data.map((item) => (
            <div key={item.label} className="rounded-xl border border-gray-200 bg-gray-50 p-4 dark:border-gray-700 dark:bg-gray-800">
              <p className="text-sm text-gray-500 dark:text-gray-400">{item.label}</p>
              <p className="mt-1 text-xl font-bold text-gray-900 dark:text-white">
                <bdi>{item.value}</bdi>
              </p>
            </div>
          ))}
        </div>
      ) : (
        <div className="overflow-x-auto">
          <table className="w-full border-collapse text-sm">
            <thead>
              <tr className="bg-gray-100 dark:bg-gray-800">
                {section.columns.map((column) => (
                  <th key={column.key} className="border border-gray-200 px-3 py-2 text-right font-semibold dark:border-gray-700">
                    {column.label}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {section.data.length === 0 ? (
                <tr>
                  <td colSpan={section.columns.length} className="border border-gray-200 px-3 py-6 text-center text-gray-500 dark:border-gray-700">
                    {t.noData}
                  </td>
                </tr>
              ) : (
                section.data.map((row, i) => (
                  <tr key={i} className="odd:bg-white even:bg-gray-50 dark:odd:bg-gray-900 dark:even:bg-gray-800/60">
                    {section.columns.map((column) => (
                      <td key={column.key} className="border border-gray-200 px-3 py-2 dark:border-gray-700">
                        <Cell text={cellText(row, column.key)} />
                      </td>
                    ))}
                  </tr>
                ))
              )}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}

export default function ReportView({ report, company }: { report: ReportData; company: CompanySettings | null }) {
  return (
    <div className="report-card rounded-2xl bg-white p-6 shadow-xl dark:bg-gray-900" data-report={report.type}>
      <Letterhead report={report} company={company} />
      {report.sections.map((section, i) => (
        <Section key={`${section.title}-${i}`} section={section} />
      ))}
    </div>
  );
}
