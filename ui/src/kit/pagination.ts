// The arithmetic of the pagination bar.

export function pageCount(total: number, perPage: number): number {
  return perPage > 0 ? Math.ceil(total / perPage) : 0;
}

const standardPageSizes = [5, 10, 20, 50];

/** The sizes the page-size selector offers; a page that pages by another size finds it among them. */
export function pageSizeOptions(perPage: number): number[] {
  if (!(perPage > 0) || standardPageSizes.includes(perPage)) return standardPageSizes;
  return [...standardPageSizes, perPage].sort((a, b) => a - b);
}

/** The numbered buttons: at most five, centred on the page where there is room. */
export function pageNumbers(page: number, pages: number): number[] {
  const count = Math.min(5, pages);
  const first = Math.max(1, Math.min(page - 2, pages - 4));
  return Array.from({ length: count }, (_, i) => first + i);
}

export type ViewMode = 'table' | 'thumbnail';

/** The list/cards choice of a screen, kept under its own local-storage key. */
export function readViewMode(key: string): ViewMode {
  try {
    return localStorage.getItem(key) === 'thumbnail' ? 'thumbnail' : 'table';
  } catch {
    return 'table';
  }
}

export function writeViewMode(key: string, mode: ViewMode): void {
  try {
    localStorage.setItem(key, mode);
  } catch {
    // The mode still holds for this visit.
  }
}

/** The order a click on a sortable header asks for: the sorted column flips, another starts ascending. */
export function nextSortOrder(key: string, sortBy: string | undefined, sortOrder: string | undefined): 'asc' | 'desc' {
  if (key !== sortBy) return 'asc';
  return sortOrder === 'asc' ? 'desc' : 'asc';
}
