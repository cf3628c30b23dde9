import { describe, expect, it } from 'vitest';
import { rowsToObjects } from './sql';

describe('rowsToObjects', () => {
  it.each([
    ['no rows', { columns: ['a'], rows: [] }, []],
    ['a number and a null', { columns: ['a', 'b'], rows: [[1, null]] }, [{ a: 1, b: null }]],
    [
      'two columns of one name: the later wins',
      { columns: ['id', 'name', 'id'], rows: [[1, 'x', 2], [3, 'y', null]] },
      [{ id: 2, name: 'x' }, { id: null, name: 'y' }],
    ],
  ])('%s', (_, result, objects) => {
    expect(rowsToObjects(result)).toEqual(objects);
  });
});
