// Number texts shown everywhere: Latin digits, "," between thousands, "." before decimals.
const numberFormat = new Intl.NumberFormat('en-US');

export function formatNumber(value: number): string {
  return numberFormat.format(value);
}

/** One decimal with "K" or "M" for figures shown in a small space. */
export function formatCompactNumber(value: number): string {
  // value / 100_000 equals value / 1_000_000 * 10 but keeps halves such as 999,950 exact.
  if (value >= 1_000_000) return `${formatNumber(Math.round(value / 100_000) / 10)}M`;
  if (value >= 1_000) return `${formatNumber(Math.round(value / 100) / 10)}K`;
  return formatNumber(Math.round(value));
}

/**
 * A figure with its sign before the digits: "-130", and "+150" when `plus` asks for it (a cost
 * added to a total). Shown inside a left-to-right run (kit/components/Ltr), the sign stays on the
 * left of the digits in the right-to-left page.
 */
export function formatSigned(value: number, { plus = false, format = formatNumber }: { plus?: boolean; format?: (n: number) => string } = {}): string {
  const sign = value < 0 ? '-' : plus && value > 0 ? '+' : '';
  return sign + format(Math.abs(value));
}

// A run of Latin text in a right-to-left sentence: it starts with a letter, a digit, "." or "@"
// and ends with a letter or a digit ("public/fonts", ".ttf, .otf, .woff, .woff2").
const latinRun = /([A-Za-z0-9.@][A-Za-z0-9.,/_@ -]*[A-Za-z0-9]|[A-Za-z0-9])/;

/** The parts of a sentence, its Latin runs at the odd places. */
export const latinRuns = (text: string): string[] => text.split(latinRun);
