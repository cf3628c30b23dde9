import { describe, expect, test } from 'vitest';
import { documentFigures, owes, partyTotals, rateToSend, supplierPaymentTotal, sum, type PartyDoc } from './partyTotals';
import { partyFormProblem } from './partyForm';

const doc = (id: number, partyId: number, total_amount: number): PartyDoc & { paid: number | undefined } => ({
  id,
  partyId,
  date: '2025-01-01',
  total_amount,
  paid: undefined,
});

describe('party totals', () => {
  const docs = [
    { ...doc(1, 1, 1000), paid: 500 },
    { ...doc(2, 1, 250.5), paid: 250.5 },
    { ...doc(3, 2, 100), paid: undefined },
    { ...doc(4, 3, 300), paid: 1200 },
    { ...doc(5, 9, 7000), paid: 0 },
  ];
  const totals = partyTotals([1, 2, 3, 4], docs, (d) => d.paid ?? 0);

  test.each([
    ['two documents, partly paid', 1, { total: 1250.5, paid: 750.5, remaining: 500 }],
    ['a missing paid figure counts 0', 2, { total: 100, paid: 0, remaining: 100 }],
    ['overpaid: remaining below 0', 3, { total: 300, paid: 1200, remaining: -900 }],
    ['no documents: zeros', 4, { total: 0, paid: 0, remaining: 0 }],
  ])('%s', (_, id, expected) => {
    expect(totals.get(id)).toEqual(expected);
  });

  test('only the parties asked for are counted', () => {
    expect([...totals.keys()]).toEqual([1, 2, 3, 4]);
  });
});

test.each([
  ['sale of 1,000 paid 300 + 200', 1000, [300, 200], { paid: 500, remaining: 500 }, true],
  ['sale paid 1,200', 1000, [1200], { paid: 1200, remaining: -200 }, false],
  ['no payments', 80, [], { paid: 0, remaining: 80 }, true],
  ['paid in full', 80, [80], { paid: 0 + 80, remaining: 0 }, false],
  ['supplier 10 at rate 70 counts its total', 700, [700], { paid: 700, remaining: 0 }, false],
])('document figures: %s', (_, total, parts, figures, red) => {
  const got = documentFigures(total, parts);
  expect(got).toEqual(figures);
  expect(owes(got.remaining)).toBe(red);
});

test('sum passes over missing figures and adds plain doubles', () => {
  expect(sum([0.1, 0.2, null, undefined, NaN])).toBe(0.1 + 0.2);
});

test.each([
  ['100', '0.5', '50.00', 0.5],
  ['100', '0', '100.00', 1],
  ['100', '', '100.00', 1],
  ['', '70', '0.00', 70],
  ['10', '70', '700.00', 70],
  ['12.345', '1', '12.35', 1],
])('supplier payment %s × %s shows %s and sends rate %s', (amount, rate, shown, sent) => {
  expect(supplierPaymentTotal(amount, rate)).toBe(shown);
  expect(rateToSend(rate)).toBe(sent);
});

test.each([
  [{ full_name: ' ', phone: ' ', address: ' ' }, 'نام کامل الزامی است'],
  [{ full_name: 'a', phone: '  ', address: '' }, 'شماره تماس الزامی است'],
  [{ full_name: 'a', phone: '1', address: '\t' }, 'آدرس الزامی است'],
  [{ full_name: ' a', phone: '1', address: 'x' }, null],
])('required fields in order: %o', (fields, problem) => {
  expect(partyFormProblem({ email: '', notes: '', ...fields })).toBe(problem);
});
