import { useState, type InputHTMLAttributes } from 'react';
import { rateLeft, rateTyped } from '../rateText';

type RateInputProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'type' | 'value' | 'onChange' | 'onBlur'> & {
  value: number;
  onChange: (rate: number) => void;
};

/**
 * A number field for an exchange rate that keeps what is typed; the form gets the rate under the
 * rule (empty or 0 is 1) on every keystroke, and the field shows that rate once left.
 */
export default function RateInput({ value, onChange, ...input }: RateInputProps) {
  const [held, setHeld] = useState({ text: String(value), rate: value });
  // A rate set from outside (a currency chosen, a form filled) replaces the text.
  if (!Object.is(held.rate, value)) setHeld({ text: String(value), rate: value });
  const take = ({ text, rate }: { text: string; rate: number }) => {
    setHeld({ text, rate });
    onChange(rate);
  };
  return <input {...input} type="number" value={held.text} onChange={(e) => take(rateTyped(e.target.value))} onBlur={(e) => take(rateLeft(e.target.value))} />;
}
