import { describe, expect, it } from 'vitest';
import { nextSortOrder, pageCount, pageNumbers, pageSizeOptions } from './pagination';
import { filterOptions } from './components/SearchableSelect';

describe('pagination', () => {
  it.each([
    // total, perPage, page, pages, numbered buttons
    [57, 10, 6, 6, [2, 3, 4, 5, 6]],
    [57, 10, 1, 6, [1, 2, 3, 4, 5]],
    [57, 10, 2, 6, [1, 2, 3, 4, 5]],
    [57, 10, 4, 6, [2, 3, 4, 5, 6]],
    [90, 10, 5, 9, [3, 4, 5, 6, 7]],
    [30, 10, 3, 3, [1, 2, 3]],
    [1, 10, 1, 1, [1]],
    [50, 50, 1, 1, [1]],
  ])('%i records at %i a page, page %i: %i pages', (total, perPage, page, pages, buttons) => {
    expect(pageCount(total, perPage)).toBe(pages);
    expect(pageNumbers(page, pages)).toEqual(buttons);
  });

  it.each([
    // the page's size, the sizes the selector offers
    [10, [5, 10, 20, 50]],
    [50, [5, 10, 20, 50]],
    [25, [5, 10, 20, 25, 50]],
    [100, [5, 10, 20, 50, 100]],
    [3, [3, 5, 10, 20, 50]],
    [0, [5, 10, 20, 50]],
  ])('a page of %i rows: the selector offers %j', (perPage, sizes) => {
    expect(pageSizeOptions(perPage)).toEqual(sizes);
  });
});

describe('sorting a column', () => {
  it.each([
    ['name', 'name', 'asc', 'desc'],
    ['name', 'name', 'desc', 'asc'],
    ['name', 'name', undefined, 'asc'],
    ['name', 'date', 'asc', 'asc'],
    ['name', 'date', 'desc', 'asc'],
  ])('clicking %s while sorted by %s %s asks for %s', (key, sortBy, order, expected) => {
    expect(nextSortOrder(key, sortBy, order)).toBe(expected);
  });
});

describe('searchable select filter', () => {
  const items = [{ n: 'Apple (123)' }, { n: 'banana' }, { n: 'Cherry' }];
  const label = (i: { n: string }) => i.n;
  it.each([
    ['', ['Apple (123)', 'banana', 'Cherry']],
    ['   ', ['Apple (123)', 'banana', 'Cherry']],
    ['APP', ['Apple (123)']],
    [' an ', ['banana']],
    ['cherry', ['Cherry']],
    ['123', ['Apple (123)']],
    ['zzz', []],
  ])('%j', (search, shown) => {
    expect(filterOptions(items, search, label).map(label)).toEqual(shown);
  });
});
