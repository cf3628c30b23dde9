// The paged list commands that the shell's own figures read; their screens come with their subsystems.
import { invoke } from './invoke';
import { pageQuery, type SortOrder } from './args';
import type { PaginatedResponse, Purchase } from './types';
import type { Sale } from './sales';

export function pagedList<T>(cmd: string, defaultSortBy: string, defaultSortOrder: SortOrder = 'desc') {
  return (page?: number, perPage?: number, search?: string, sortBy?: string, sortOrder?: string) =>
    invoke<PaginatedResponse<T>>(cmd, pageQuery(defaultSortBy, defaultSortOrder, page, perPage, search, sortBy, sortOrder));
}

export type Row = Record<string, unknown>;

export const getPurchases = pagedList<Purchase>('get_purchases', 'date');
export const getSales = pagedList<Sale>('get_sales', 'date');
