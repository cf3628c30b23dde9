// The small sums and texts every report builder shares.
import { formatNumber } from '../../kit/format';
import { gregorianToPersian } from '../../kit/dates';
import { dbQuery, rowsToObjects } from '../../commands/sql';
import type { ReportQuery, ReportRow, SummaryEntry } from './reportTypes';

/** The statements go through the generic query command. */
export const runReportQuery: ReportQuery = async (sql, params) => rowsToObjects(await dbQuery(sql, params));

/** A column's value as a number; null, absent or unreadable counts as 0. */
export function num(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() ? Number(value) : 0;
  return Number.isFinite(n) ? n : 0;
}

/** Σ of one column, in row order. */
export function sumOf(rows: ReportRow[], key: string): number {
  return rows.reduce((total, row) => total + num(row[key]), 0);
}

export const formatted = (value: unknown) => formatNumber(num(value));

export const persianDate = (value: unknown) => (typeof value === 'string' ? gregorianToPersian(value) : '');

/** A percentage rounded to one decimal (halves upward) with the Arabic percent sign. */
export const percentText = (value: number) => `${formatNumber(Math.round(value * 10) / 10)}٪`;

/** Replaces (or adds) the given fields with their formatted texts. */
export function withFormatted(row: ReportRow, keys: string[], suffix = ''): ReportRow {
  const out = { ...row };
  for (const key of keys) out[key + suffix] = formatted(row[key]);
  return out;
}

export const entry = (label: string, value: number): SummaryEntry => ({ label, value: formatNumber(value) });

/** The first row's `total`, 0 when there is none. */
export const firstTotal = (rows: ReportRow[]) => num(rows[0]?.total);

/** A name lookup for the customer or supplier reports; none when no id is given or no row comes back. */
const nameStatements = {
  customers: 'SELECT full_name FROM customers WHERE id = ?',
  suppliers: 'SELECT full_name FROM suppliers WHERE id = ?',
};

export async function lookUpName(query: ReportQuery, table: keyof typeof nameStatements, id: number | null | undefined) {
  if (id === null || id === undefined) return null;
  const rows = await query(nameStatements[table], [id]);
  const name = rows[0]?.full_name;
  return typeof name === 'string' && name ? name : null;
}
