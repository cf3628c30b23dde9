import type { HTMLAttributes, ReactNode } from 'react';
import { formatSigned, latinRuns } from '../format';

/**
 * A left-to-right run inside the right-to-left page: a date, a signed figure, a code, a bar code,
 * an e-mail address, "@name". It is isolated (the `dir` attribute does that), so that its sign and
 * punctuation keep their side, and it never breaks inside itself.
 */
export function Ltr({ children, className = '', ...rest }: HTMLAttributes<HTMLSpanElement> & { children: ReactNode }) {
  return (
    <span {...rest} dir="ltr" className={`whitespace-nowrap ${className}`}>
      {children}
    </span>
  );
}

interface AmountProps {
  value: number;
  /** The currency's name after the figure. */
  unit?: string;
  /** Further style classes of the currency's name. */
  unitClassName?: string;
  /** A "+" before a positive figure. */
  plus?: boolean;
  format?: (n: number) => string;
  className?: string;
}

/**
 * An amount with its currency, its sign on the left of its digits ("-130 افغانی"). Neither the
 * figure nor the currency ever breaks; where the column is too narrow for both on one line, the
 * currency stands under the figure.
 */
export function Amount({ value, unit, unitClassName = '', plus, format, className = '' }: AmountProps) {
  return (
    <span className={`whitespace-normal ${className}`}>
      <span dir="ltr" className="whitespace-nowrap">
        {formatSigned(value, { plus, format })}
      </span>
      {unit ? (
        <>
          {' '}
          <span className={`whitespace-nowrap ${unitClassName}`}>{unit}</span>
        </>
      ) : null}
    </span>
  );
}

/** A right-to-left sentence whose Latin runs are isolated left-to-right runs; the text stays as it is. */
export function LtrRuns({ text }: { text: string }) {
  return (
    <>
      {latinRuns(text).map((part, i) =>
        i % 2 === 1 ? (
          <span key={i} dir="ltr">
            {part}
          </span>
        ) : (
          part
        ),
      )}
    </>
  );
}
