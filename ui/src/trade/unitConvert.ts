// The units page's converter: an amount from one unit to another by their ratios, then an
// optional hand-made multiplication or division.
import type { Unit } from '../commands/types';
import { rateOf } from '../kit/rateText';

export type ExtraOperation = '' | 'multiply' | 'divide';

export interface ConverterInput {
  amount: string;
  from: Pick<Unit, 'ratio'> | null;
  to: Pick<Unit, 'ratio'> | null;
  operation: ExtraOperation;
  operand: string;
}

// A missing ratio counts as 1.
const ratioOf = (unit: Pick<Unit, 'ratio'>) => (unit.ratio === null || unit.ratio === undefined ? 1 : unit.ratio);

/** The converted amount, or null when there is none to show: no number, a unit not chosen, or
 *  a unit of ratio 0 (which would give infinity or nothing sensible). */
export function convertUnits({ amount, from, to, operation, operand }: ConverterInput): number | null {
  const value = parseFloat(amount);
  if (Number.isNaN(value) || !from || !to) return null;
  const fromRatio = ratioOf(from);
  const toRatio = ratioOf(to);
  if (fromRatio === 0 || toRatio === 0) return null;
  const result = (value * fromRatio) / toRatio;
  const by = parseFloat(operand);
  if (operation === 'multiply') return result * (Number.isNaN(by) ? 1 : by);
  if (operation === 'divide') return Number.isNaN(by) || by === 0 ? result : result / by;
  return result;
}

/** The result as the page shows it: Persian digits, at most six decimals; "—" without one. */
export function formatConversion(result: number | null): string {
  return result === null ? '—' : result.toLocaleString('fa-IR', { maximumFractionDigits: 6 });
}

/** The ratio a unit form sends: the field read as a decimal number, 1 for 0 or nothing. */
export const ratioToSend = (text: string): number => rateOf(text);

/** The units "به" offers: those of the from-unit's group when it has one, else every unit. */
export function targetUnits(units: Unit[], from: Unit | null): Unit[] {
  if (!from || from.group_id === null) return units;
  return units.filter((u) => u.group_id === from.group_id);
}
