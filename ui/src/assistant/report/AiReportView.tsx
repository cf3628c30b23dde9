// A report's sections as the page shows them: tables and charts.
import {
  Area,
  AreaChart,
  Bar,
  BarChart,
  CartesianGrid,
  Cell,
  Legend,
  Line,
  LineChart,
  Pie,
  PieChart,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
} from 'recharts';
import { formatNumber } from '../../kit/format';
import { chartData, tableShown } from './aiReportData';
import type { ReportChart, ReportTable } from './aiReportEngine';

const COLOURS = ['#2563eb', '#16a34a', '#f59e0b', '#dc2626', '#7c3aed', '#0891b2', '#db2777'];

function cellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  return typeof value === 'number' ? formatNumber(value) : String(value);
}

export function AiReportTable({ table }: { table: ReportTable | undefined }) {
  if (!tableShown(table)) return null;
  return (
    <div className="overflow-x-auto rounded-xl border border-gray-200 dark:border-gray-700">
      <table className="w-full text-sm">
        <thead className="bg-gray-50 dark:bg-gray-800">
          <tr>
            {table.columns.map((column) => (
              <th key={column.key} className="p-2 text-right font-semibold">{column.label}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {table.rows.map((row, index) => (
            <tr key={index} className="border-t border-gray-100 dark:border-gray-700">
              {table.columns.map((column) => (
                <td key={column.key} className="p-2">{cellText(row?.[column.key])}</td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

// The chart's tool bar is its legend and tooltip: recharts draws no tool bar of its own.
export function AiReportChart({ chart, index }: { chart: ReportChart | undefined; index: number }) {
  const data = chartData(chart);
  if (!chart || !data) return null;
  const dark = document.documentElement.classList.contains('dark');
  const text = dark ? '#e5e7eb' : '#374151';
  const round = chart.type === 'pie' || chart.type === 'donut';
  const points = round
    ? data.names.map((name, i) => ({ name, value: data.series[0].data[i] }))
    : data.names.map((name, i) => Object.fromEntries([['name', name], ...data.series.map((s, k) => [`s${k}`, s.data[i]])]));
  const lines = data.series.map((s, k) => ({ key: `s${k}`, name: s.name, colour: COLOURS[k % COLOURS.length] }));
  const axes = [
    <CartesianGrid key="grid" strokeDasharray="3 3" />,
    <XAxis key="x" dataKey="name" stroke={text} />,
    <YAxis key="y" stroke={text} />,
    <Tooltip key="tip" />,
    <Legend key="legend" />,
  ];
  return (
    <div id={`report-chart-${index}`} style={{ height: 320 }}>
      <ResponsiveContainer width="100%" height={320}>
        {round ? (
          <PieChart>
            <Pie data={points} dataKey="value" nameKey="name" innerRadius={chart.type === 'donut' ? '60%' : 0} isAnimationActive={false}>
              {points.map((_, i) => (
                <Cell key={i} fill={COLOURS[i % COLOURS.length]} />
              ))}
            </Pie>
            <Tooltip />
            <Legend />
          </PieChart>
        ) : chart.type === 'bar' ? (
          <BarChart data={points}>
            {axes}
            {lines.map((l) => <Bar key={l.key} dataKey={l.key} name={l.name} fill={l.colour} isAnimationActive={false} />)}
          </BarChart>
        ) : chart.type === 'area' ? (
          <AreaChart data={points}>
            {axes}
            {lines.map((l) => <Area key={l.key} dataKey={l.key} name={l.name} stroke={l.colour} fill={l.colour} isAnimationActive={false} />)}
          </AreaChart>
        ) : (
          <LineChart data={points}>
            {axes}
            {lines.map((l) => <Line key={l.key} dataKey={l.key} name={l.name} stroke={l.colour} isAnimationActive={false} />)}
          </LineChart>
        )}
      </ResponsiveContainer>
    </div>
  );
}
