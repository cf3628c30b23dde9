// What a customer's sales or a supplier's purchases come to, what is paid on them and what remains,
// in plain double arithmetic.
import { rateOf } from '../kit/rateText';

/** A sale or a purchase as the party pages count it. */
export interface PartyDoc {
  id: number;
  partyId: number;
  date: string;
  total_amount: number;
}

export interface Totals {
  total: number;
  paid: number;
  remaining: number;
}

export const zeroTotals: Totals = { total: 0, paid: 0, remaining: 0 };

/** The sum of the figures; a missing or non-numeric one counts 0. */
export function sum(values: readonly (number | null | undefined)[]): number {
  let s = 0;
  for (const v of values) s += typeof v === 'number' && !Number.isNaN(v) ? v : 0;
  return s;
}

/** Per party id of `ids`: the documents total, the paid total by `paidOf`, and their difference. */
export function partyTotals<D extends PartyDoc>(ids: readonly number[], docs: readonly D[], paidOf: (doc: D) => number): Map<number, Totals> {
  const totals = new Map<number, Totals>();
  for (const id of ids) {
    let total = 0;
    let paid = 0;
    for (const doc of docs) {
      if (doc.partyId !== id) continue;
      total += doc.total_amount ?? 0;
      paid += paidOf(doc);
    }
    totals.set(id, { total, paid, remaining: total - paid });
  }
  return totals;
}

/** One document's paid and remaining figures from its payments' paid parts. */
export function documentFigures(total: number, paidParts: readonly number[]): { paid: number; remaining: number } {
  const paid = sum(paidParts);
  return { paid, remaining: total - paid };
}

/** A remaining figure above 0 is owed and shown in red; any other in green. */
export const owes = (remaining: number) => remaining > 0;

/** A supplier payment's rate as sent: the field's number, 1 when it is not a number or 0. */
export const rateToSend = (rate: string): number => rateOf(rate);

/** The total a supplier payment form shows (never sends): amount × rate with two decimals. */
export function supplierPaymentTotal(amount: string, rate: string): string {
  const a = parseFloat(amount);
  return ((Number.isNaN(a) ? 0 : a) * rateToSend(rate)).toFixed(2);
}
