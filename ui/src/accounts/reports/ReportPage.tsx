// The reports screen: choose a report and a range, see it under the letterhead, print it or export it.
import { useEffect, useRef, useState } from 'react';
import { motion } from 'framer-motion';
import toast from 'react-hot-toast';
import { FileSpreadsheet, Printer } from 'lucide-react';
import { getCompanySettings } from '../../commands/company';
import { getCustomers, getSuppliers } from '../../commands/catalogue';
import type { CompanySettings } from '../../commands/types';
import Footer from '../../kit/components/Footer';
import Spinner from '../../kit/components/Spinner';
import { BackButton, pageBackground } from '../../kit/formParts';
import { buildReport } from './reportBuilders';
import { exportReportToExcel } from './reportExport';
import type { ProfitOptions } from './profitReport';
import type { ReportData, ReportRow, ReportType } from './reportTypes';
import { failureMessage, reportTexts as t } from './reportTexts';
import ReportControls, { partyOf, type Party, type RangeEnd } from './ReportControls';
import ReportView from './ReportView';
import { daysBefore, localDateText } from '../../kit/timeRangePresets';
import { dateFieldTexts } from '../../kit/dateField';
import './reportPrint.css';

const partyLists: Record<Party, { load: typeof getSuppliers; error: string }> = {
  customer: { load: getCustomers, error: 'Error loading customers:' },
  supplier: { load: getSuppliers, error: 'Error loading suppliers:' },
};

export default function ReportPage({ onBack }: { onBack: () => void }) {
  const [type, setType] = useState<ReportType>('sales');
  const [from, setFrom] = useState(() => localDateText(daysBefore(new Date(), 30)));
  const [to, setTo] = useState(() => localDateText(new Date()));
  // The ends of the range whose fields hold a text that is no date.
  const [refused, setRefused] = useState<Record<RangeEnd, boolean>>({ from: false, to: false });
  const [partyId, setPartyId] = useState('');
  const [parties, setParties] = useState<Record<Party, ReportRow[]>>({ customer: [], supplier: [] });
  const [partiesLoading, setPartiesLoading] = useState(false);
  const [profit, setProfit] = useState<Required<ProfitOptions>>({ includeExpenses: true, groupBy: 'none' });
  const [report, setReport] = useState<ReportData | null>(null);
  const [generating, setGenerating] = useState(false);
  const [exporting, setExporting] = useState(false);
  const [company, setCompany] = useState<CompanySettings | null>(null);
  const live = useRef(true);

  useEffect(() => {
    live.current = true;
    getCompanySettings()
      .then((settings) => live.current && setCompany(settings))
      .catch((err) => console.error('Error loading company settings:', err));
    return () => {
      live.current = false;
    };
  }, []);

  const chooseType = (next: ReportType) => {
    setType(next);
    setPartyId('');
    const party = partyOf(next);
    if (!party) return;
    const list = partyLists[party];
    setPartiesLoading(true);
    list
      .load(1, 10000, '', 'created_at', 'desc')
      .then((answer) => live.current && setParties((p) => ({ ...p, [party]: answer.items })))
      .catch((err) => console.error(list.error, err))
      .finally(() => live.current && setPartiesLoading(false));
  };

  const generate = async () => {
    // A range end that is no date makes no report, and the one before goes too, so that it does not pass for this range's.
    if (refused.from || refused.to) {
      setReport(null);
      toast.error(dateFieldTexts.bad);
      return;
    }
    if (!from || !to) {
      toast.error(t.errors.datesRequired);
      return;
    }
    if (from > to) {
      toast.error(t.errors.datesOrder);
      return;
    }
    setGenerating(true);
    setReport(null);
    const id = partyId ? parseInt(partyId, 10) : null;
    const party = partyOf(type);
    try {
      const built = await buildReport(type, {
        from,
        to,
        customerId: party === 'customer' ? id : null,
        supplierId: party === 'supplier' ? id : null,
        profit,
      });
      if (!live.current) return;
      setReport(built);
      toast.success(t.success.generated);
    } catch (err) {
      toast.error(t.errors.generate + failureMessage(err));
      console.error('Error generating report:', err);
    } finally {
      if (live.current) setGenerating(false);
    }
  };

  const print = () => {
    if (!report) {
      toast.error(t.errors.noReport);
      return;
    }
    window.print();
  };

  const exportExcel = async () => {
    if (!report) {
      toast.error(t.errors.noReport);
      return;
    }
    setExporting(true);
    try {
      await exportReportToExcel(report);
      toast.success(t.success.excel);
    } catch (err) {
      toast.error(t.errors.excel + failureMessage(err));
      console.error('Error exporting Excel:', err);
    } finally {
      if (live.current) setExporting(false);
    }
  };

  const party = partyOf(type);
  return (
    <div dir="rtl" className={`report-page ${pageBackground}`}>
      <div className="report-screen-only">
        <BackButton label={t.back} onBack={onBack} />
      </div>
      <ReportControls
        type={type}
        onType={chooseType}
        from={from}
        to={to}
        onRange={(f, tt) => {
          setFrom(f);
          setTo(tt);
        }}
        refused={refused.from || refused.to}
        onRefusal={(end, r) => setRefused((all) => ({ ...all, [end]: r }))}
        parties={party ? parties[party] : []}
        partiesLoading={partiesLoading}
        partyId={partyId}
        onPartyId={setPartyId}
        profit={profit}
        onProfit={setProfit}
        generating={generating}
        onGenerate={generate}
      />

      {generating && (
        <div className="report-screen-only flex flex-col items-center gap-3 py-12 text-gray-600 dark:text-gray-300">
          <Spinner />
          <p>{t.wait}</p>
        </div>
      )}

      {report && !generating && (
        <motion.div initial={{ opacity: 0, y: 12 }} animate={{ opacity: 1, y: 0 }} transition={{ duration: 0.3 }}>
          <div className="report-screen-only mb-4 flex flex-wrap gap-3">
            <button
              type="button"
              onClick={print}
              className="flex items-center gap-2 rounded-xl bg-gray-700 px-5 py-3 font-semibold text-white shadow hover:bg-gray-800"
            >
              <Printer size={18} />
              {t.print}
            </button>
            <button
              type="button"
              onClick={exportExcel}
              disabled={exporting}
              className="flex items-center gap-2 rounded-xl bg-green-600 px-5 py-3 font-semibold text-white shadow hover:bg-green-700 disabled:opacity-60"
            >
              <FileSpreadsheet size={18} />
              {exporting ? t.exporting : t.exportExcel}
            </button>
          </div>
          <ReportView report={report} company={company} />
        </motion.div>
      )}
      <div className="report-screen-only mt-auto">
        <Footer />
      </div>
    </div>
  );
}
