import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { motion } from 'framer-motion';
import { ChevronDown, Search } from 'lucide-react';
import { useAnchoredLayer } from './useAnchoredLayer';

export interface SearchableSelectProps<T> {
  options: T[];
  value: unknown;
  onChange: (value: unknown) => void;
  getOptionLabel: (option: T) => string;
  getOptionValue: (option: T) => unknown;
  placeholder?: string;
  searchPlaceholder?: string;
  className?: string;
  dir?: string;
  renderOptionExtra?: (option: T) => ReactNode;
}

/** The items whose label holds the trimmed search text, ignoring letter case; all when it is blank. */
export function filterOptions<T>(options: T[], search: string, getOptionLabel: (option: T) => string): T[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return options;
  return options.filter((option) => getOptionLabel(option).toLowerCase().includes(needle));
}

export default function SearchableSelect<T>({
  options,
  value,
  onChange,
  getOptionLabel,
  getOptionValue,
  placeholder = 'انتخاب کنید',
  searchPlaceholder = 'جستجو بر اساس نام یا بارکد...',
  className = '',
  dir = 'rtl',
  renderOptionExtra,
}: SearchableSelectProps<T>) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const box = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const searchField = useRef<HTMLInputElement>(null);
  const close = useCallback(() => setOpen(false), []);
  const position = useAnchoredLayer(open, box, list, close);

  const chosen = options.find((option) => getOptionValue(option) === value);
  const shown = filterOptions(options, search, getOptionLabel);

  useEffect(() => {
    if (open && position) searchField.current?.focus();
  }, [open, position]);

  const pick = (option: T) => {
    onChange(getOptionValue(option));
    setOpen(false);
    setSearch('');
  };

  return (
    <div ref={box} dir={dir} className={`relative ${className}`}>
      <button
        type="button"
        onClick={() => setOpen((o) => !o)}
        className="flex w-full items-center justify-between gap-2 rounded-lg border border-gray-300 bg-white px-3 py-2 text-right text-sm focus:border-purple-500 focus:outline-none dark:border-gray-600 dark:bg-gray-700 dark:text-white"
      >
        <span title={chosen ? getOptionLabel(chosen) : undefined} className="truncate">
          {chosen ? getOptionLabel(chosen) : placeholder}
        </span>
        <ChevronDown size={16} className={`shrink-0 text-gray-400 transition-transform ${open ? 'rotate-180' : ''}`} />
      </button>
      {open &&
        position &&
        createPortal(
          <motion.div
            ref={list}
            initial={{ opacity: 0, y: -4 }}
            animate={{ opacity: 1, y: 0 }}
            transition={{ duration: 0.15 }}
            style={{ position: 'fixed', top: position.top, bottom: position.bottom, left: position.left, width: position.width, zIndex: 9999 }}
            className="flex max-h-64 flex-col rounded-lg border border-gray-200 bg-white py-1 shadow-xl dark:border-gray-700 dark:bg-gray-800"
          >
            <div className="border-b border-gray-200 p-2 dark:border-gray-700">
              <div className="relative">
                <input
                  ref={searchField}
                  value={search}
                  onChange={(e) => setSearch(e.target.value)}
                  onClick={(e) => e.stopPropagation()}
                  placeholder={searchPlaceholder}
                  dir="rtl"
                  className="w-full rounded-md border border-gray-200 bg-white py-1.5 pl-2 pr-8 text-sm focus:border-purple-500 focus:outline-none dark:border-gray-600 dark:bg-gray-700 dark:text-white"
                />
                <Search size={16} className="absolute right-2.5 top-1/2 -translate-y-1/2 text-gray-400" />
              </div>
            </div>
            <div className="overflow-y-auto">
              {shown.length === 0 ? (
                <div className="px-3 py-4 text-center text-sm text-gray-500 dark:text-gray-400">موردی یافت نشد</div>
              ) : (
                shown.map((option, i) => {
                  const selected = getOptionValue(option) === value;
                  return (
                    <button
                      type="button"
                      key={i}
                      onClick={() => pick(option)}
                      className={`block w-full px-3 py-2 text-right text-sm ${
                        selected
                          ? 'bg-purple-100 font-medium text-purple-700 dark:bg-purple-900/30 dark:text-purple-300'
                          : 'text-gray-800 hover:bg-purple-50 dark:text-gray-200 dark:hover:bg-gray-700'
                      }`}
                      dir="rtl"
                    >
                      <div title={getOptionLabel(option)} className="truncate">
                        {getOptionLabel(option)}
                      </div>
                      {renderOptionExtra && (
                        <div className="text-xs text-gray-500 dark:text-gray-400">{renderOptionExtra(option)}</div>
                      )}
                    </button>
                  );
                })
              )}
            </div>
          </motion.div>,
          document.body,
        )}
    </div>
  );
}
