import { describe, expect, it } from 'vitest';
import type { CoaCategory } from '../commands/money';
import { buildCoaTree, checkCoaForm, coaTypeLabel, coaValuesOf, emptyCoaForm, parentChoices, parentText, treeRows } from './coaTree';

const cat = (id: number, parent_id: number | null, code: string, name = `c${id}`): CoaCategory => ({
  id,
  parent_id,
  name,
  code,
  category_type: 'Asset',
  level: 0,
  created_at: '',
  updated_at: '',
});

// Ordered as the command answers: by level, then code. 9 hangs under a category not in the list.
const list = [cat(1, null, '1000', 'Assets'), cat(5, null, '5000'), cat(2, 1, '1100'), cat(3, 1, '1200'), cat(9, 42, '1300'), cat(4, 2, '1110')];

const shape = (rows: ReturnType<typeof treeRows>) => rows.map(({ node, depth }) => [node.id, depth]);

describe('chart of accounts tree', () => {
  it('nests children under their parents in list order and leaves orphans out', () => {
    const tree = buildCoaTree(list);
    expect(tree.map((n) => n.id)).toEqual([1, 5]);
    expect(tree[0].children.map((n) => n.id)).toEqual([2, 3]);
    expect(shape(treeRows(tree))).toEqual([
      [1, 0],
      [2, 1],
      [4, 2],
      [3, 1],
      [5, 0],
    ]);
    expect(buildCoaTree([])).toEqual([]);
  });

  it('a category moved under its own descendant leaves the tree with everything below it', () => {
    // 1 under 4, which is below 1: a cycle no top node reaches.
    const moved = list.map((c) => (c.id === 1 ? { ...c, parent_id: 4 } : c));
    expect(shape(treeRows(buildCoaTree(moved)))).toEqual([[5, 0]]);
  });

  it('names the parent, or its id when the list does not hold it', () => {
    expect(parentText(list, 1)).toBe('والد: Assets');
    expect(parentText(list, 42)).toBe('والد: 42');
    expect(parentText(list, null)).toBeNull();
  });

  it('offers every category as a parent but the one being edited, descendants included', () => {
    expect(parentChoices(list, 1).map((c) => c.id)).toEqual([5, 2, 3, 9, 4]);
    expect(parentChoices(list, null)).toHaveLength(list.length);
  });

  it('labels the five types in Dari and shows any other as it is', () => {
    expect(coaTypeLabel('Liability')).toBe('بدهی');
    expect(coaTypeLabel('Custom')).toBe('Custom');
  });

  it.each([
    [{ name: '  ', code: '' }, 'نام الزامی است'],
    [{ name: 'Bank', code: ' ' }, 'کد الزامی است'],
    [{ name: 'Bank', code: '1110' }, 'نوع الزامی است'],
    [{ name: 'Bank', code: '1110', category_type: 'Asset' }, null],
  ])('checks %j: %s', (over, problem) => {
    expect(checkCoaForm({ ...emptyCoaForm(), ...over })).toBe(problem);
  });

  it('sends the parent as a number or null, the texts untrimmed', () => {
    expect(coaValuesOf({ parent_id: '', name: ' Bank ', code: '1110', category_type: 'Asset' })).toEqual([null, ' Bank ', '1110', 'Asset']);
    expect(coaValuesOf({ parent_id: '12', name: 'B', code: '1', category_type: 'Asset' })[0]).toBe(12);
  });
});
