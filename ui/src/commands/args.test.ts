import { describe, expect, it } from 'vitest';
import { pageQuery, valueOrNull, valueUnlessMissing } from './args';

describe('empty-value rules', () => {
  it.each([
    [undefined, null, null],
    [null, null, null],
    ['', null, ''],
    [0, null, 0],
    [false, null, false],
    ['x', 'x', 'x'],
    [' ', ' ', ' '],
    [5, 5, 5],
    [-1, -1, -1],
    [true, true, true],
  ])('%j → value-or-null %j, value-unless-missing %j', (value, orNull, unlessMissing) => {
    expect(valueOrNull(value)).toBe(orNull);
    expect(valueUnlessMissing(value)).toBe(unlessMissing);
  });
});

describe('paged list arguments', () => {
  it('defaults to page 1 of 10, no search, the list sort column, descending', () => {
    expect(pageQuery('created_at', 'desc')).toEqual({
      page: 1,
      perPage: 10,
      search: null,
      sortBy: 'created_at',
      sortOrder: 'desc',
    });
  });

  it('keeps what the screen passes and sends empty texts as null', () => {
    expect(pageQuery('name', 'asc', 3, 20, 'ab', 'price', 'desc')).toEqual({
      page: 3,
      perPage: 20,
      search: 'ab',
      sortBy: 'price',
      sortOrder: 'desc',
    });
    expect(pageQuery('name', 'asc', 1, 10, '', '', '')).toMatchObject({ search: null, sortBy: null, sortOrder: null });
  });
});
