import { describe, expect, test } from 'vitest';
import type { Unit } from '../commands/types';
import { convertUnits, formatConversion, ratioToSend, targetUnits, type ExtraOperation } from './unitConvert';

const unit = (id: number, ratio: number, group_id: number | null = 1): Unit => ({
  id,
  name: `u${id}`,
  group_id,
  ratio,
  is_base: false,
  group_name: null,
  created_at: '',
  updated_at: '',
});
const box = unit(1, 12);
const piece = unit(2, 1);
const zero = unit(3, 0);

describe('the converter', () => {
  const cases: [string, string, Unit | null, Unit | null, ExtraOperation, string, number | null][] = [
    ['box to piece', '3', box, piece, '', '', 36],
    ['piece to box', '3', piece, box, '', '', 0.25],
    ['same unit', '2.5', box, box, '', '', 2.5],
    ['no amount', '', box, piece, '', '', null],
    ['amount not a number', 'abc', box, piece, '', '', null],
    ['no from-unit', '3', null, piece, '', '', null],
    ['no to-unit', '3', box, null, '', '', null],
    ['from-unit of ratio 0', '3', zero, piece, '', '', null],
    ['to-unit of ratio 0 gives no result, not infinity', '3', box, zero, '', '', null],
    ['multiplied', '3', box, piece, 'multiply', '2', 72],
    ['multiplied by nothing', '3', box, piece, 'multiply', '', 36],
    ['divided', '3', box, piece, 'divide', '4', 9],
    ['divided by 0 stays', '3', box, piece, 'divide', '0', 36],
    ['divided by nothing stays', '3', box, piece, 'divide', 'x', 36],
  ];
  test.each(cases)('%s', (_, amount, from, to, operation, operand, expected) => {
    expect(convertUnits({ amount, from, to, operation, operand })).toBe(expected);
  });

  test('a missing ratio counts as 1', () => {
    const unknown = { ratio: null as unknown as number };
    expect(convertUnits({ amount: '5', from: unknown, to: box, operation: '', operand: '' })).toBeCloseTo(5 / 12);
  });

  test.each([
    [36, '۳۶'],
    [0.25, '۰٫۲۵'],
    [1 / 3, '۰٫۳۳۳۳۳۳'],
    [null, '—'],
  ])('%s is shown as %s', (value, text) => {
    expect(formatConversion(value)).toBe(text);
  });
});

test.each([
  ['', 1],
  ['0', 1],
  ['abc', 1],
  ['12', 12],
  ['0.5', 0.5],
])('the ratio field %j sends %s', (text, ratio) => {
  expect(ratioToSend(text)).toBe(ratio);
});

test('"به" lists the from-unit\'s group, or every unit without one', () => {
  const other = unit(4, 1000, 2);
  const loose = unit(5, 1, null);
  const all = [box, piece, other, loose];
  expect(targetUnits(all, box)).toEqual([box, piece]);
  expect(targetUnits(all, loose)).toEqual(all);
  expect(targetUnits(all, null)).toEqual(all);
});
