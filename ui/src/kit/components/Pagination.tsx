import { ChevronLeft, ChevronRight, ChevronsLeft, ChevronsRight } from 'lucide-react';
import { pageCount, pageNumbers, pageSizeOptions } from '../pagination';

export interface PaginationProps {
  total: number;
  page: number;
  perPage: number;
  onPageChange: (page: number) => void;
  onPerPageChange: (perPage: number) => void;
}

export default function Pagination({ total, page, perPage, onPageChange, onPerPageChange }: PaginationProps) {
  if (total <= 0) return null;
  const pages = pageCount(total, perPage);
  const atStart = page <= 1;
  const atEnd = page >= pages;
  const edge =
    'flex h-8 w-8 items-center justify-center rounded-lg text-gray-600 hover:bg-gray-100 disabled:opacity-30 disabled:hover:bg-transparent dark:text-gray-300 dark:hover:bg-gray-700';

  return (
    <div className="flex flex-col items-center justify-between gap-4 sm:flex-row">
      <div className="flex items-center gap-2 text-sm text-gray-600 dark:text-gray-300">
        <span>نمایش</span>
        <select
          value={perPage}
          onChange={(e) => onPerPageChange(Number(e.target.value))}
          className="rounded-lg border border-gray-200 bg-white px-2 py-1 dark:border-gray-600 dark:bg-gray-800"
        >
          {pageSizeOptions(perPage).map((size) => (
            <option key={size} value={size}>
              {size}
            </option>
          ))}
        </select>
        <span>مورد از {total}</span>
      </div>
      <div className="flex items-center gap-1 rounded-xl border border-gray-200 bg-white p-1 shadow-sm dark:border-gray-700 dark:bg-gray-800">
        <button type="button" className={edge} disabled={atStart} onClick={() => onPageChange(1)}>
          <ChevronsRight size={16} />
        </button>
        <button type="button" className={edge} disabled={atStart} onClick={() => onPageChange(page - 1)}>
          <ChevronRight size={16} />
        </button>
        {pageNumbers(page, pages).map((n) => (
          <button
            type="button"
            key={n}
            onClick={() => onPageChange(n)}
            className={`h-8 w-8 rounded-lg text-sm ${
              n === page
                ? 'bg-purple-600 text-white shadow-md shadow-purple-500/30'
                : 'text-gray-700 hover:bg-gray-100 dark:text-gray-300 dark:hover:bg-gray-700'
            }`}
          >
            {n}
          </button>
        ))}
        <button type="button" className={edge} disabled={atEnd} onClick={() => onPageChange(page + 1)}>
          <ChevronLeft size={16} />
        </button>
        <button type="button" className={edge} disabled={atEnd} onClick={() => onPageChange(pages)}>
          <ChevronsLeft size={16} />
        </button>
      </div>
    </div>
  );
}
