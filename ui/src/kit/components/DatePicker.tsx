import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { Calendar, ChevronLeft, ChevronRight } from 'lucide-react';
import { useAnchoredLayer } from './useAnchoredLayer';
import { keptClearOf } from './keepClear';
import {
  gregorianToPersian,
  monthGrid,
  nextMonth,
  persianMonthNames,
  persianToGregorian,
  persianWeekdayLetters,
  previousMonth,
  shownForm,
  todayJalaali,
} from '../dates';
import { dateFieldMarks, dateFieldTexts, readFieldDate, storedOfText } from '../dateField';
import { refreshFieldMessage } from '../fieldMessages';

export interface DatePickerProps {
  value?: string;
  onChange: (stored: string) => void;
  placeholder?: string;
  className?: string;
  required?: boolean;
  disabled?: boolean;
  /** "small" matches the small inputs of a form line (38 px); the default matches the others (50 px). */
  size?: 'normal' | 'small';
  /** Told whenever the field starts or stops holding a text that is no date. */
  onRefusal?: (refused: boolean) => void;
}

// The field stands as tall as the inputs beside it; the text keeps clear of the calendar button at its left.
const fieldSizes = {
  normal: { field: 'rounded-xl py-[11px] pl-11 pr-4', button: 'left-3', icon: 20 },
  small: { field: 'rounded-lg py-[7px] pl-9 pr-3 text-sm', button: 'left-2.5', icon: 16 },
};

// The pop-up's spacing; the shorter look keeps every part and colour, only closer together.
const popupLooks = {
  usual: { header: 'mb-4', day: 'p-2', foot: 'mt-4 pt-4', today: 'py-2' },
  short: { header: 'mb-2', day: 'px-1 py-0.5', foot: 'mt-2 pt-2', today: 'py-1.5' },
};

export default function DatePicker({
  value,
  onChange,
  placeholder = 'انتخاب تاریخ (مثال: 1403/01/15)',
  className = '',
  required = false,
  disabled = false,
  size = 'normal',
  onRefusal,
}: DatePickerProps) {
  const fit = fieldSizes[size];
  const [text, setText] = useState('');
  const [open, setOpen] = useState(false);
  const [shown, setShown] = useState(() => {
    const today = todayJalaali();
    return { year: today.jy, month: today.jm };
  });
  const box = useRef<HTMLDivElement>(null);
  const layer = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  const input = useRef<HTMLInputElement>(null);
  const read = readFieldDate(text);
  const refused = read.kind === 'bad';
  // A field outside a form (a report's range, a list's filter) has no form to refuse: it shows
  // its refusal itself and gives its owner no date meanwhile. Known before the first paint.
  const [alone, setAlone] = useState(false);
  useLayoutEffect(() => setAlone(!input.current?.form), []);
  const standsAlone = () => input.current !== null && input.current.form === null;
  const shownRefusal = alone && refused;

  // The pop-up leaves its dialog's buttons (a page's own action and fields) in sight where it can.
  const keepClear = useCallback(() => (box.current ? keptClearOf(box.current) : []), []);
  // A month of six weeks stands taller than one of five, and a refusal shown under the field makes
  // the field's box taller (the layer keeps it in sight too): both are measured again for them.
  // Where it fits on no side of the field, it takes its shorter look rather than cover the field.
  const position = useAnchoredLayer(open, box, layer, close, `${shown.year}/${shown.month}/${shownRefusal}`, { canShorten: true, keepClear });
  const look = position?.shorten ? popupLooks.short : popupLooks.usual;

  // A value from outside (a record opened, a form reset) replaces the text; the value this field
  // sent for its own text leaves that text as typed, so nothing is rewritten under the caret.
  useEffect(() => {
    const given = (current: string) => storedOfText(current) ?? (standsAlone() ? '' : null);
    setText((current) => (given(current) === (value ?? '') ? current : value ? gregorianToPersian(value) : ''));
  }, [value]);

  // What the field shows is what its form gets: a text that is no date refuses the form here.
  useLayoutEffect(() => {
    if (input.current) refreshFieldMessage(input.current);
  }, [text, required, disabled]);

  const told = useRef(false);
  useEffect(() => {
    if (told.current === refused) return;
    told.current = refused;
    onRefusal?.(refused);
  }, [refused, onRefusal]);

  const type = (typed: string) => {
    setText(typed);
    const next = readFieldDate(typed);
    if (next.kind === 'date') onChange(next.stored);
    // A date that may be left out is left out once its field is emptied; a required one is refused
    // instead. Outside a form, a text that is no date leaves its owner with no date either.
    else if (value && ((next.kind === 'empty' && !required) || (next.kind === 'bad' && standsAlone()))) onChange('');
  };

  // A date the field holds takes the shown form once the field is left.
  const leave = () => {
    if (read.kind === 'date' && text !== read.shown) setText(read.shown);
  };

  const choose = (jy: number, jm: number, jd: number) => {
    setText(shownForm(jy, jm, jd));
    const stored = persianToGregorian(`${jy}/${jm}/${jd}`);
    if (stored) onChange(stored);
    setOpen(false);
  };

  const fieldDate = read.kind === 'date' ? read.day : null;
  const today = todayJalaali();
  const step = ([year, month]: [number, number]) => setShown({ year, month });

  const border = shownRefusal ? 'border-red-500 dark:border-red-400' : 'border-gray-200 dark:border-gray-600';

  return (
    <div ref={box} className={className}>
      <div className="relative">
        <input
          ref={input}
          {...dateFieldMarks(read)}
          aria-invalid={shownRefusal || undefined}
          type="text"
          dir="rtl"
          value={text}
          placeholder={placeholder}
          required={required}
          disabled={disabled}
          onChange={(e) => type(e.target.value)}
          onFocus={() => !disabled && setOpen(true)}
          onBlur={leave}
          className={`w-full border-2 ${border} bg-white ${fit.field} focus:border-purple-500 focus:outline-none disabled:cursor-not-allowed disabled:opacity-50 dark:bg-gray-700 dark:text-white dark:focus:border-purple-400`}
        />
        <button
          type="button"
          disabled={disabled}
          onClick={() => !disabled && setOpen((o) => !o)}
          className={`absolute ${fit.button} top-1/2 -translate-y-1/2 text-gray-400 hover:text-purple-500 disabled:cursor-not-allowed`}
        >
          <Calendar size={fit.icon} />
        </button>
      </div>
      {shownRefusal && <p className="mt-1 text-sm text-red-600 dark:text-red-400">{dateFieldTexts.bad}</p>}
      {open &&
        position &&
        createPortal(
          <div
            ref={layer}
            style={{ position: 'fixed', top: position.top, bottom: position.bottom, left: position.left, zIndex: 9999 }}
            className="min-w-[300px] rounded-xl border-2 border-gray-200 bg-white p-4 shadow-2xl dark:border-gray-700 dark:bg-gray-800"
          >
            <div className={`${look.header} flex items-center justify-between`}>
              <button
                type="button"
                onClick={() => step(previousMonth(shown.year, shown.month))}
                className="rounded-lg p-1 text-gray-600 hover:bg-gray-100 dark:text-gray-300 dark:hover:bg-gray-700"
              >
                <ChevronLeft size={20} />
              </button>
              <span className="text-lg font-bold text-gray-800 dark:text-white">
                {persianMonthNames[shown.month - 1]} {shown.year}
              </span>
              <button
                type="button"
                onClick={() => step(nextMonth(shown.year, shown.month))}
                className="rounded-lg p-1 text-gray-600 hover:bg-gray-100 dark:text-gray-300 dark:hover:bg-gray-700"
              >
                <ChevronRight size={20} />
              </button>
            </div>
            <div className="grid grid-cols-7 gap-1">
              {persianWeekdayLetters.map((letter) => (
                <div key={letter} className="text-center text-sm font-semibold text-gray-500 dark:text-gray-400">
                  {letter}
                </div>
              ))}
            </div>
            <div className="mt-1 grid grid-cols-7 gap-1">
              {monthGrid(shown.year, shown.month).map((day, i) => {
                if (day === null) return <div key={`empty-${i}`} />;
                const isField =
                  fieldDate !== null && fieldDate[0] === shown.year && fieldDate[1] === shown.month && fieldDate[2] === day;
                const isToday = today.jy === shown.year && today.jm === shown.month && today.jd === day;
                return (
                  <button
                    type="button"
                    key={day}
                    onClick={() => choose(shown.year, shown.month, day)}
                    className={`rounded-lg ${look.day} text-sm ${
                      isField
                        ? 'bg-purple-500 font-bold text-white'
                        : isToday
                          ? 'bg-purple-100 font-semibold text-purple-700 dark:bg-purple-900 dark:text-purple-300'
                          : 'text-gray-700 hover:bg-gray-100 dark:text-gray-200 dark:hover:bg-gray-700'
                    }`}
                  >
                    {day}
                  </button>
                );
              })}
            </div>
            <div className={`${look.foot} border-t border-gray-200 dark:border-gray-700`}>
              <button
                type="button"
                onClick={() => choose(today.jy, today.jm, today.jd)}
                className={`w-full rounded-lg bg-purple-500 ${look.today} font-semibold text-white hover:bg-purple-600`}
              >
                امروز
              </button>
            </div>
          </div>,
          document.body,
        )}
    </div>
  );
}
