// The values the currencies page reads from its form and shows on its cards.
import type { Currency } from '../commands/money';

export interface CurrencyForm {
  name: string;
  base: boolean;
  /** The rate as the number field holds it. */
  rate: string;
}

export const emptyCurrencyForm = (): CurrencyForm => ({ name: '', base: false, rate: '1.0' });

export const currencyFormOf = (currency: Currency): CurrencyForm => ({
  name: currency.name,
  base: currency.base,
  rate: String(currency.rate),
});

/** The rate sent: the number in the field, or 1 when it reads as 0 or not at all. */
export { rateOf } from '../kit/rateText';

const rateFormat = new Intl.NumberFormat('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 4 });

/** A rate with English grouping and two to four decimals: 1 → "1.00", 1.23456 → "1.2346". */
export const formatRate = (rate: number): string => rateFormat.format(rate);
