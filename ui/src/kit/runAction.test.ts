// The shared save/delete/load handler: the order its effects come in, and what a refused form
// or a failure leaves behind.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const effects = vi.hoisted(() => [] as string[]);
vi.mock('react-hot-toast', () => ({
  default: {
    success: (text: string) => effects.push(`success ${text}`),
    error: (text: string) => effects.push(`error ${text}`),
  },
}));
import { runAction, type Action } from './runAction';

const busy = (on: boolean) => effects.push(`busy ${on}`);

beforeEach(() => {
  effects.length = 0;
  vi.spyOn(console, 'error').mockImplementation((label: string, err: unknown) => effects.push(`log ${label} ${String(err)}`));
});
afterEach(() => vi.restoreAllMocks());

describe('runAction', () => {
  it('toasts the success before closing and reloading, and stays busy until the reload is done', async () => {
    const done = await runAction({
      busy,
      work: async () => {
        effects.push('work');
        return 7;
      },
      success: 'ثبت شد',
      failure: 'خطا',
      logAs: 'Error saving:',
      after: async (id) => {
        effects.push(`close ${id}`);
        await Promise.resolve();
        effects.push('reload');
      },
    });
    expect(done).toBe(true);
    expect(effects).toEqual(['busy true', 'work', 'success ثبت شد', 'close 7', 'reload', 'busy false']);
  });

  const failing: [string, Partial<Action<number>>, string[]][] = [
    [
      'the command fails: nothing follows',
      { work: () => Promise.reject('boom') },
      ['busy true', 'error خطا در ثبت', 'log Error saving: boom', 'busy false'],
    ],
    [
      'what follows fails: the success was already shown',
      { after: () => Promise.reject('lost') },
      ['busy true', 'success ثبت شد', 'error خطا در ثبت', 'log Error saving: lost', 'busy false'],
    ],
    [
      "the failure text prefers the command's own",
      { work: () => Promise.reject('موجودی کافی نیست'), failure: (err) => (typeof err === 'string' ? err : 'خطا') },
      ['busy true', 'error موجودی کافی نیست', 'log Error saving: موجودی کافی نیست', 'busy false'],
    ],
    [
      'no log label: the failure is only shown',
      { work: () => Promise.reject('boom'), logAs: undefined },
      ['busy true', 'error خطا در ثبت', 'busy false'],
    ],
  ];
  it.each(failing)('%s', async (_, change, expected) => {
    const base: Action<number> = {
      busy,
      work: async () => 1,
      success: 'ثبت شد',
      failure: 'خطا در ثبت',
      logAs: 'Error saving:',
      after: () => effects.push('close'),
    };
    const done = await runAction({ ...base, ...change });
    expect(done).toBe(false);
    expect(effects).toEqual(expected);
  });

  it('a refused form is shown and nothing is sent, marked busy or logged', async () => {
    const work = vi.fn(async () => 1);
    const done = await runAction({ problem: 'نام الزامی است', busy, work, success: 'ثبت شد', failure: 'خطا', logAs: 'Error saving:' });
    expect(done).toBe(false);
    expect(work).not.toHaveBeenCalled();
    expect(effects).toEqual(['error نام الزامی است']);
  });

  it('a load without a success text or a busy flag shows nothing when it works', async () => {
    expect(await runAction({ work: async () => effects.push('read'), failure: 'خطا در دریافت', logAs: 'Error loading data:' })).toBe(true);
    expect(effects).toEqual(['read']);
  });
});
