// The page, size, search and sort of a list.
import { useState } from 'react';

export interface PagedQuery {
  page: number;
  perPage: number;
  search: string;
  sortBy: string;
  sortOrder: 'asc' | 'desc';
}

/** Every visit starts on page 1 of 10, unsearched, in the list's first order (`sortBy`, descending unless told). */
export function usePagedQuery(sortBy: string, sortOrder: 'asc' | 'desc' = 'desc') {
  const [query, setQuery] = useState<PagedQuery>({ page: 1, perPage: 10, search: '', sortBy, sortOrder });
  return {
    query,
    /** Each keystroke searches at once, from page 1. */
    setSearch: (search: string) => setQuery((q) => ({ ...q, search, page: 1 })),
    /** Props for the table's or the card grid's pagination and sorting. */
    listProps: {
      page: query.page,
      perPage: query.perPage,
      sortBy: query.sortBy,
      sortOrder: query.sortOrder,
      onPageChange: (page: number) => setQuery((q) => ({ ...q, page })),
      // A new page size or sort keeps the page number.
      onPerPageChange: (perPage: number) => setQuery((q) => ({ ...q, perPage })),
      onSort: (key: string, order: 'asc' | 'desc') => setQuery((q) => ({ ...q, sortBy: key, sortOrder: order })),
    },
  };
}
