// The currency names a deduction may be recorded in.
import { invoke } from '../commands/invoke';

export interface Currency {
  id: number;
  name: string;
}

export const getCurrencies = () => invoke<Currency[]>('get_currencies');
