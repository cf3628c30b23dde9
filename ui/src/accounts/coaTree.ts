// The chart of accounts as a tree, built from the flat list the categories command answers.
import type { CoaCategory } from '../commands/money';

export interface CoaNode extends CoaCategory {
  children: CoaNode[];
}

/**
 * Top categories with their children, each level in the list's order. A category whose
 * parent is not in the list has no place in the tree (the flat list still shows it), and
 * neither has anything below it.
 */
export function buildCoaTree(categories: CoaCategory[]): CoaNode[] {
  const nodes = new Map<number, CoaNode>();
  for (const c of categories) nodes.set(c.id, { ...c, children: [] });
  const top: CoaNode[] = [];
  for (const c of categories) {
    const node = nodes.get(c.id)!;
    if (c.parent_id === null) top.push(node);
    else nodes.get(c.parent_id)?.children.push(node);
  }
  return top;
}

/** The rows of the tree, each with its depth, parents before their children. */
export function treeRows(tree: CoaNode[]): { node: CoaNode; depth: number }[] {
  const rows: { node: CoaNode; depth: number }[] = [];
  // A cycle in the stored data is reachable only from itself, never from a top node;
  // the seen set still keeps a walk from looping should one be.
  const seen = new Set<number>();
  const walk = (nodes: CoaNode[], depth: number) => {
    for (const node of nodes) {
      if (seen.has(node.id)) continue;
      seen.add(node.id);
      rows.push({ node, depth });
      walk(node.children, depth + 1);
    }
  };
  walk(tree, 0);
  return rows;
}

/** The indent of a tree row from its start side (the right, right to left): 1.5 rem a level. */
export const indentOf = (depth: number) => `${depth * 1.5}rem`;

export const coaTypes: [string, string][] = [
  ['Asset', 'دارایی'],
  ['Liability', 'بدهی'],
  ['Equity', 'حقوق صاحبان سهام'],
  ['Revenue', 'درآمد'],
  ['Expense', 'هزینه'],
];

/** A type's Dari label, the type itself when it is none of the five. */
export const coaTypeLabel = (type: string) => coaTypes.find(([t]) => t === type)?.[1] ?? type;

/** "والد: " and the parent's name, or its id when the list does not hold it; nothing for a top category. */
export function parentText(categories: CoaCategory[], parentId: number | null): string | null {
  if (parentId === null) return null;
  return `والد: ${categories.find((c) => c.id === parentId)?.name ?? parentId}`;
}

/** The parent choices of the dialog: every category but the one being edited. */
export const parentChoices = (categories: CoaCategory[], editingId: number | null) => categories.filter((c) => c.id !== editingId);

export interface CoaForm {
  parent_id: string;
  name: string;
  code: string;
  category_type: string;
}

export const emptyCoaForm = (): CoaForm => ({ parent_id: '', name: '', code: '', category_type: '' });

export const coaFormOf = (c: CoaCategory): CoaForm => ({
  parent_id: c.parent_id === null ? '' : String(c.parent_id),
  name: c.name,
  code: c.code,
  category_type: c.category_type,
});

export function checkCoaForm(f: CoaForm): string | null {
  if (f.name.trim() === '') return 'نام الزامی است';
  if (f.code.trim() === '') return 'کد الزامی است';
  if (f.category_type === '') return 'نوع الزامی است';
  return null;
}

/** The parent as a number, null for none; the texts as typed. */
export const coaValuesOf = (f: CoaForm) =>
  [f.parent_id === '' ? null : Number.parseInt(f.parent_id, 10), f.name, f.code, f.category_type] as const;
