// The two rules by which an optional argument is sent as null, fixed per key by each wrapper.

/** An empty text, zero, false and a missing value all become null. */
export function valueOrNull<T>(value: T | null | undefined): T | null {
  if (value === undefined || value === null) return null;
  if ((value as unknown) === '' || (value as unknown) === 0 || (value as unknown) === false) return null;
  return value;
}

/** Only a missing value becomes null; an empty text and zero are sent as they are. */
export function valueUnlessMissing<T>(value: T | null | undefined): T | null {
  return value === undefined ? null : value;
}

export type SortOrder = 'asc' | 'desc';

export type PageQuery = {
  page: number;
  perPage: number;
  search: string | null;
  sortBy: string | null;
  sortOrder: string | null;
};

/** The argument object of every paged list command, with the list's own default sort column. */
export function pageQuery(
  defaultSortBy: string,
  defaultSortOrder: SortOrder,
  page = 1,
  perPage = 10,
  search = '',
  sortBy: string = defaultSortBy,
  sortOrder: string = defaultSortOrder,
): PageQuery {
  return {
    page,
    perPage,
    search: valueOrNull(search),
    sortBy: valueOrNull(sortBy),
    sortOrder: valueOrNull(sortOrder),
  };
}
