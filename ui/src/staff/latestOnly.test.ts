import { describe, expect, it } from 'vitest';
import { latestOnly } from './latestOnly';

const later = <T>(value: T, ms: number) => new Promise<T>((resolve) => setTimeout(() => resolve(value), ms));

describe('latest answer only', () => {
  it('drops a late answer for an earlier month, and one that comes after a clearing', async () => {
    const ask = latestOnly();
    const shown: string[] = [];
    const lookUp = (month: string, ms: number) => {
      const current = ask();
      return later(month, ms).then((answer) => current() && shown.push(answer));
    };

    // A slow answer for the first month, a quick one for the month chosen after it.
    await Promise.all([lookUp('حمل', 30), lookUp('ثور', 5)]);
    expect(shown).toEqual(['ثور']);

    // The dialog closes (its fields are cleared at once) while a look-up is still out.
    const pending = lookUp('جوزا', 10);
    const clearing = ask();
    if (clearing()) shown.push('cleared');
    await pending;
    expect(shown).toEqual(['ثور', 'cleared']);
  });
});
