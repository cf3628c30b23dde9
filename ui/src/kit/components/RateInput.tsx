import type { ComponentProps } from 'react';
import { rateOf } from '../rateText';
import NumberInput from './NumberInput';

/** A number field for an exchange rate: empty or 0 stands for 1, shown once the field is left. */
export default function RateInput(props: Omit<ComponentProps<typeof NumberInput>, 'rule'>) {
  return <NumberInput {...props} rule={rateOf} />;
}
