import { useState, type InputHTMLAttributes } from 'react';
import { decimalOf } from '../numberText';
import { numberLeft, numberTyped, type NumberRule, type TypedNumber } from '../typedNumber';

type NumberInputProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'type' | 'value' | 'onChange' | 'onBlur'> & {
  value: number;
  onChange: (value: number) => void;
  /** What a text stands for; by default a decimal, and 0 for an empty field. */
  rule?: NumberRule;
};

/**
 * A number field that keeps what is typed, empty included; the form gets the number under the
 * field's rule on every keystroke, and the field shows that number once left (unless what it
 * holds is no number).
 */
export default function NumberInput({ value, onChange, rule = decimalOf, ...input }: NumberInputProps) {
  const [held, setHeld] = useState<TypedNumber>({ text: String(value), value });
  // A number set from outside (a product chosen, a code applied, a form filled) replaces the text.
  if (!Object.is(held.value, value)) setHeld({ text: String(value), value });
  const take = (next: TypedNumber) => {
    setHeld(next);
    onChange(next.value);
  };
  return (
    <input
      {...input}
      type="number"
      value={held.text}
      onChange={(e) => take(numberTyped(e.target.value, rule))}
      // A text that is no number stays as typed, so that the form refuses it at the field.
      onBlur={(e) => e.target.validity.badInput || take(numberLeft(e.target.value, rule))}
    />
  );
}
