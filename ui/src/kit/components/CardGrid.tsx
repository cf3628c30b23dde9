import type { ReactNode } from 'react';
import { AnimatePresence, motion } from 'framer-motion';
import Pagination, { type PaginationProps } from './Pagination';
import Spinner from './Spinner';
import { listEntrance, listExit } from './listEntrance';

export interface CardGridProps<T extends { id: number | string }> extends PaginationProps {
  data: T[];
  loading?: boolean;
  renderCard: (row: T) => ReactNode;
}

export default function CardGrid<T extends { id: number | string }>({
  data,
  loading = false,
  renderCard,
  ...pagination
}: CardGridProps<T>) {
  return (
    <div className="space-y-4">
      <div className="rounded-3xl border border-gray-200 bg-white/50 p-4 shadow-xl backdrop-blur-xl dark:border-gray-700 dark:bg-gray-800/50">
        {loading ? (
          <div className="py-20">
            <Spinner />
          </div>
        ) : data.length === 0 ? (
          <div className="py-20 text-center text-gray-500 dark:text-gray-400">هیچ دادهای یافت نشد</div>
        ) : (
          <div className="grid grid-cols-2 gap-4 sm:grid-cols-3 lg:grid-cols-4 xl:grid-cols-5">
            <AnimatePresence>
              {data.map((row, n) => (
                <motion.div
                  key={row.id}
                  initial={{ opacity: 0, y: 10 }}
                  animate={{ opacity: 1, y: 0 }}
                  exit={listExit}
                  transition={listEntrance(n, 0.03)}
                >
                  {renderCard(row)}
                </motion.div>
              ))}
            </AnimatePresence>
          </div>
        )}
      </div>
      <Pagination {...pagination} />
    </div>
  );
}
