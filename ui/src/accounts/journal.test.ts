import { describe, expect, it } from 'vitest';
import type { JournalEntry, JournalLineInput } from '../commands/money';
import { formatPersianDate } from '../kit/dates';
import { filterEntries, isBalanced, lineTotals, pageSlice, pageWithin, sortEntries, type JournalFilter } from './journalList';
import { acceptsAmount, amountOnBlur, checkJournalForm, type JournalFormData } from './journalLines';

const entry = (id: number, entry_number: string, entry_date: string, description: string | null, reference_type: string | null): JournalEntry => ({
  id,
  entry_number,
  entry_date,
  description,
  reference_type,
  reference_id: null,
  created_at: '',
  updated_at: '',
});

const entries = [
  entry(1, 'J000001', '2024-03-20', 'Opening Cash', 'manual'),
  entry(2, 'J000002', '2024-04-01', 'فروش روز', 'sale'),
  entry(3, 'J000003', '2024-04-15', null, 'purchase'),
  entry(4, 'J000010', '2024-05-01', 'rent', 'manual'),
];

const ids = (list: JournalEntry[]) => list.map((e) => e.id);
const none: JournalFilter = { search: '', from: '', to: '', type: 'all' };

describe('journal list', () => {
  it.each([
    [{ search: 'j00001' }, [4]],
    [{ search: 'j00000' }, [1, 2, 3]],
    [{ search: '  CASH ' }, [1]],
    [{ search: 'فروش' }, [2]],
    [{ search: formatPersianDate('2024-04-15') }, [3]],
    [{ from: '2024-04-01' }, [2, 3, 4]],
    [{ from: '2024-04-01', to: '2024-04-15' }, [2, 3]],
    [{ to: '2024-03-20' }, [1]],
    [{ type: 'manual' }, [1, 4]],
    [{ type: 'sale', search: 'J' }, [2]],
    [{ search: 'nothing' }, []],
  ] as const)('%j keeps %j', (over, kept) => {
    expect(ids(filterEntries(entries, { ...none, ...over }))).toEqual(kept);
  });

  it('a Solar Hijri year as shown finds that year\'s entries', () => {
    const year = formatPersianDate('2024-04-01').slice(0, 4);
    expect(filterEntries(entries, { ...none, search: year }).length).toBeGreaterThan(0);
  });

  it('sorts dates as points in time and other columns as they are', () => {
    expect(ids(sortEntries(entries, { column: 'entry_date', order: 'desc' }))).toEqual([4, 3, 2, 1]);
    expect(ids(sortEntries(entries, { column: 'entry_number', order: 'asc' }))).toEqual([1, 2, 3, 4]);
    expect(ids(sortEntries(entries, { column: 'entry_number', order: 'desc' }))).toEqual([4, 3, 2, 1]);
  });

  it('pages, and returns to page 1 past the last page', () => {
    expect(ids(pageSlice(entries, 2, 3))).toEqual([4]);
    expect(pageWithin(2, 4, 3)).toBe(2);
    expect(pageWithin(2, 3, 10)).toBe(1);
    expect(pageWithin(3, 0, 10)).toBe(1);
  });

  it.each([
    [100, 99.995, true],
    [100, 99.99, false],
    [0, 0, true],
  ])('debits %d against credits %d balanced: %s', (d, c, balanced) => {
    expect(isBalanced(d, c)).toBe(balanced);
  });

  it('sums the lines', () => {
    expect(lineTotals([{ debit_amount: 100, credit_amount: 0 }, { debit_amount: 0, credit_amount: 60 }, { debit_amount: 0, credit_amount: 40 }])).toEqual({
      debits: 100,
      credits: 100,
      lines: 3,
    });
  });
});

describe('journal amount fields', () => {
  it.each([
    ['', true],
    ['12', true],
    ['12.5', true],
    ['.', true],
    ['12.5.1', false],
    ['-3', false],
    ['1e3', false],
  ])('typing %j is accepted: %s', (text, ok) => {
    expect(acceptsAmount(text)).toBe(ok);
  });

  it.each([
    ['', 40, { amount: 0, text: '' }],
    ['.', 40, { amount: 40, text: '40' }],
    ['.', 0, { amount: 0, text: '' }],
    ['-5', 40, { amount: 40, text: '40' }],
    ['12.50', 40, { amount: 12.5, text: '12.5' }],
    ['0', 40, { amount: 0, text: '' }],
  ])('leaving %j over a stored %d gives %j', (text, stored, result) => {
    expect(amountOnBlur(text, stored)).toEqual(result);
  });
});

describe('journal save checks', () => {
  const line = (over: Partial<JournalLineInput> = {}): JournalLineInput => ({
    account_id: 1,
    currency_id: 1,
    debit_amount: 10,
    credit_amount: 0,
    exchange_rate: 1,
    description: null,
    ...over,
  });
  const form = (lines: JournalLineInput[], entry_date = '2024-03-20'): JournalFormData => ({ entry_date, description: '', lines });

  it.each([
    [form([line()], ''), 'تاریخ الزامی است'],
    [form([]), 'حداقل یک خط الزامی است'],
    [form([line({ account_id: 0 }), line({ credit_amount: 5 })]), 'خط 1: انتخاب حساب الزامی است'],
    [form([line(), line({ currency_id: 0 })]), 'خط 2: انتخاب ارز الزامی است'],
    [form([line(), line({ debit_amount: 0 })]), 'خط 2: باید بدهکار یا بستانکار داشته باشد'],
    [form([line(), line({ credit_amount: 5 })]), 'خط 2: نمیتواند هم بدهکار و هم بستانکار باشد'],
    // Unbalanced lines are no reason to refuse.
    [form([line(), line({ debit_amount: 0, credit_amount: 3 })]), null],
  ])('case %#: %s', (f, problem) => {
    expect(checkJournalForm(f)).toBe(problem);
  });
});
