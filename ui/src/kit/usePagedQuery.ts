// The page, size, search and sort of a staff list, and the database check before each load.
import { useState } from 'react';
import { dbIsOpen, dbOpen } from '../commands/database';

export interface PagedQuery {
  page: number;
  perPage: number;
  search: string;
  sortBy: string;
  sortOrder: 'asc' | 'desc';
}

/** Every visit starts on page 1 of 10, unsearched, sorted by `sortBy` descending. */
export function usePagedQuery(sortBy: string) {
  const [query, setQuery] = useState<PagedQuery>({ page: 1, perPage: 10, search: '', sortBy, sortOrder: 'desc' });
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
      // A new page size keeps the page number.
      onPerPageChange: (perPage: number) => setQuery((q) => ({ ...q, perPage })),
      onSort: (key: string, order: 'asc' | 'desc') => setQuery((q) => ({ ...q, sortBy: key, sortOrder: order })),
    },
  };
}

/** Opens the database when none is open, then runs the table's initialisation, whose failure is only logged. */
export async function prepareTable(init: () => Promise<unknown>): Promise<void> {
  if (!(await dbIsOpen())) await dbOpen('db');
  try {
    await init();
  } catch (err) {
    console.error('Table initialization:', err);
  }
}
