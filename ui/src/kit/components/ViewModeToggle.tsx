import { motion } from 'framer-motion';
import { LayoutGrid, List } from 'lucide-react';
import type { ViewMode } from '../pagination';

export interface ViewModeToggleProps {
  viewMode: ViewMode;
  onChange: (mode: ViewMode) => void;
  tableLabel?: string;
  thumbnailLabel?: string;
}

export default function ViewModeToggle({ viewMode, onChange, tableLabel = 'لیست', thumbnailLabel = 'کارت' }: ViewModeToggleProps) {
  const buttons: [ViewMode, string, typeof List][] = [
    ['table', tableLabel, List],
    ['thumbnail', thumbnailLabel, LayoutGrid],
  ];
  return (
    <div className="flex gap-1 rounded-xl border border-gray-200 bg-white p-1 shadow-sm dark:border-gray-700 dark:bg-gray-800">
      {buttons.map(([mode, label, Icon]) => (
        <motion.button
          type="button"
          key={mode}
          title={label}
          onClick={() => onChange(mode)}
          whileHover={{ scale: 1.05 }}
          whileTap={{ scale: 0.95 }}
          className={`rounded-lg p-2.5 ${
            viewMode === mode
              ? 'bg-purple-600 text-white shadow-md'
              : 'text-gray-500 hover:bg-gray-100 dark:text-gray-400 dark:hover:bg-gray-700'
          }`}
        >
          <Icon size={20} />
        </motion.button>
      ))}
    </div>
  );
}
