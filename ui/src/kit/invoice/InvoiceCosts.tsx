// The additional costs of an invoice and their sum.
import { costsTotal, type InvoiceCost } from './invoiceModel';
import { cell, type InvoiceScheme } from './invoiceSchemes';
import { invoiceTexts as t } from './invoiceTexts';
import { formatNumber } from '../format';

export interface InvoiceCostsProps {
  costs: InvoiceCost[];
  suffix: string;
  scheme: InvoiceScheme;
}

export default function InvoiceCosts({ costs, suffix, scheme }: InvoiceCostsProps) {
  const money = (value: number) => `${formatNumber(value)}${suffix}`;
  return (
    <section>
      <h3 className="mb-2 font-semibold text-slate-700">{t.costs}</h3>
      <table className="w-full border-collapse text-sm" data-invoice-costs>
        <thead>
          <tr className="bg-slate-50 text-slate-600">
            <th className={`w-[60px] ${cell(scheme.indexHead)}`}>#</th>
            <th className="p-2 text-right">{t.costName}</th>
            <th className={cell(scheme.figureHead)}>{t.costAmount}{suffix}</th>
          </tr>
        </thead>
        <tbody>
          {costs.map((cost, index) => (
            <tr key={cost.id} className="border-b border-slate-100">
              <td className={cell(scheme.indexCell)}>{index + 1}</td>
              <td className="p-2">{cost.name}</td>
              <td className={cell(scheme.figureCell)}>{money(cost.amount)}</td>
            </tr>
          ))}
          <tr className="font-bold">
            <td className="p-2" colSpan={2}>{t.costsTotal}</td>
            <td className={cell(scheme.figureCell)}>{money(costsTotal(costs))}</td>
          </tr>
        </tbody>
      </table>
    </section>
  );
}
