import { useEffect, useRef, type ReactNode } from 'react';
import { AnimatePresence, motion } from 'framer-motion';
import { ChevronDown, ChevronUp } from 'lucide-react';
import Pagination, { type PaginationProps } from './Pagination';
import Spinner from './Spinner';
import { wrapsInColumn } from './NameText';
import { listEntrance, listExit } from './listEntrance';
import { nextSortOrder } from '../pagination';
import './DataTable.css';

export interface DataTableColumn<T> {
  key: string;
  label: string;
  sortable?: boolean;
  className?: string;
  render?: (row: T) => ReactNode;
  /**
   * A column that gives way first when the window is narrower: shown from 1536 px wide only, or
   * from 1280 px with 'xl'.
   */
  minor?: boolean | 'xl';
  /** Free text that wraps, and breaks a word longer than its line; every other cell keeps its value on one line. */
  wraps?: boolean;
}

export interface DataTableProps<T extends { id: number | string }> extends PaginationProps {
  data: T[];
  columns: DataTableColumn<T>[];
  onSort?: (key: string, order: 'asc' | 'desc') => void;
  sortBy?: string;
  sortOrder?: 'asc' | 'desc';
  loading?: boolean;
  actions?: (row: T) => ReactNode;
}

// The table keeps 16 px from its box's edges (24 px from 1280 px wide); between columns 12 px at
// each side, so that the columns fit a window 1024 px wide before the table needs to scroll (a
// table with room to spare spreads that room over its columns all the same). A header wraps at
// its spaces where its column is narrower than it.
const sides = 'px-3 first:ps-4 last:pe-4 xl:first:ps-6 xl:last:pe-6';

export default function DataTable<T extends { id: number | string }>({
  data,
  columns,
  onSort,
  sortBy,
  sortOrder,
  loading = false,
  actions,
  ...pagination
}: DataTableProps<T>) {
  const span = columns.length + (actions ? 1 : 0);
  const cell = (value: unknown): ReactNode => (value === undefined || value === null ? '' : (value as ReactNode));
  const content = (column: DataTableColumn<T>, row: T) => (column.render ? column.render(row) : cell((row as Record<string, unknown>)[column.key]));
  const shown = (column: DataTableColumn<T>) =>
    column.minor === 'xl' ? 'hidden xl:table-cell' : column.minor ? 'hidden 2xl:table-cell' : '';
  const scroller = useRef<HTMLDivElement>(null);

  // Whether the table is wider than its box: only then do the actions hold to the left edge.
  useEffect(() => {
    const box = scroller.current;
    if (!box) return;
    const mark = () => box.toggleAttribute('data-overflow', box.scrollWidth > box.clientWidth + 1);
    const observer = new ResizeObserver(mark);
    observer.observe(box);
    if (box.firstElementChild) observer.observe(box.firstElementChild);
    mark();
    return () => observer.disconnect();
  }, []);

  return (
    <div className="space-y-4">
      <div ref={scroller} className="table-scroll overflow-x-auto rounded-3xl border border-gray-200 bg-white/50 shadow-xl backdrop-blur-xl dark:border-gray-700 dark:bg-gray-800/50">
        <table className="w-full text-right">
          <thead className="border-b border-gray-200 dark:border-gray-700">
            <tr>
              {columns.map((column) => (
                <th
                  key={column.key}
                  onClick={column.sortable && onSort ? () => onSort(column.key, nextSortOrder(column.key, sortBy, sortOrder)) : undefined}
                  className={`${sides} py-4 text-sm font-semibold text-gray-600 dark:text-gray-300 ${shown(column)} ${
                    column.sortable ? 'cursor-pointer hover:bg-gray-100/60 dark:hover:bg-gray-700/60' : ''
                  } ${column.className ?? ''}`}
                >
                  <span className="inline-flex items-center gap-1">
                    {column.label}
                    {column.sortable && column.key === sortBy &&
                      (sortOrder === 'asc' ? (
                        <ChevronUp size={16} className="text-purple-600" />
                      ) : (
                        <ChevronDown size={16} className="text-purple-600" />
                      ))}
                  </span>
                </th>
              ))}
              {actions && <th className={`table-actions whitespace-nowrap ${sides} py-4 text-sm font-semibold text-gray-600 dark:text-gray-300`}>عملیات</th>}
            </tr>
          </thead>
          <tbody>
            {loading ? (
              <tr>
                <td colSpan={span} className="py-20">
                  <Spinner />
                </td>
              </tr>
            ) : data.length === 0 ? (
              <tr>
                <td colSpan={span} className="py-20 text-center text-gray-500 dark:text-gray-400">
                  هیچ دادهای یافت نشد
                </td>
              </tr>
            ) : (
              <AnimatePresence>
                {data.map((row, n) => (
                  <motion.tr
                    key={row.id}
                    initial={{ opacity: 0, y: 10 }}
                    animate={{ opacity: 1, y: 0 }}
                    exit={listExit}
                    transition={listEntrance(n, 0.05)}
                    className="border-b border-gray-100 text-gray-800 last:border-0 hover:bg-purple-50/50 dark:border-gray-700/50 dark:text-gray-200 dark:hover:bg-purple-900/20"
                  >
                    {columns.map((column) => (
                      <td key={column.key} className={`${sides} py-4 text-sm ${column.wraps ? '' : 'whitespace-nowrap'} ${shown(column)}`}>
                        {column.wraps ? (
                          <div className={wrapsInColumn}>{content(column, row)}</div>
                        ) : (
                          content(column, row)
                        )}
                      </td>
                    ))}
                    {actions && <td className={`table-actions ${sides} py-4 text-sm`}>{actions(row)}</td>}
                  </motion.tr>
                ))}
              </AnimatePresence>
            )}
          </tbody>
        </table>
      </div>
      <Pagination {...pagination} />
    </div>
  );
}
