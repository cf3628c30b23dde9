// How often each dashboard card was opened, kept in local storage so the busiest screens come first.

export const DASHBOARD_USAGE_KEY = 'korvel_dashboard_usage';

export type DashboardUsage = Record<string, number>;

/** The stored counts; anything missing, unreadable or not a JSON object counts as no data. */
export function getDashboardUsage(): DashboardUsage {
  try {
    const text = localStorage.getItem(DASHBOARD_USAGE_KEY);
    if (text === null) return {};
    const value: unknown = JSON.parse(text);
    if (value === null || typeof value !== 'object' || Array.isArray(value)) return {};
    return value as DashboardUsage;
  } catch {
    return {};
  }
}

export function recordDashboardUsage(page: string): void {
  const usage = getDashboardUsage();
  usage[page] = countOf(usage, page) + 1;
  try {
    localStorage.setItem(DASHBOARD_USAGE_KEY, JSON.stringify(usage));
  } catch {
    // The count is lost; the card still opens.
  }
}

function countOf(usage: DashboardUsage, page: string): number {
  const count = Number(usage[page]);
  return Number.isFinite(count) ? count : 0;
}

/** Most used first; equal counts keep the given order. */
export function orderByUsage<T extends { page: string }>(items: readonly T[], usage: DashboardUsage): T[] {
  return items
    .map((item, index) => ({ item, index, count: countOf(usage, item.page) }))
    .sort((a, b) => b.count - a.count || a.index - b.index)
    .map(({ item }) => item);
}
