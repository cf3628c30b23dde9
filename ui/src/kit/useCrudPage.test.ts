// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import toast, { Toaster } from 'react-hot-toast';
import { useCrudPage, type CrudPageSetup } from './useCrudPage';

interface Item {
  id: number;
  name: string;
}
interface Form {
  name: string;
}
type Hook = ReturnType<typeof useCrudPage<Item, Form>>;

let hook: Hook;
let root: Root;
let host: HTMLDivElement;
let calls: string[];

function Probe({ setup }: { setup: CrudPageSetup<Item, Form> }) {
  hook = useCrudPage(setup);
  return createElement(Toaster);
}

/** A page's commands that write down each call; the ones named in `failing` refuse. */
function pageSetup(failing: string[], freshRead: boolean): CrudPageSetup<Item, Form> {
  const command = (name: string) => {
    calls.push(name);
    return failing.includes(name.split(' ')[0]) ? Promise.reject(new Error(`${name.split(' ')[0]} refused`)) : Promise.resolve();
  };
  return {
    emptyForm: () => ({ name: '' }),
    newForm: () => ({ name: 'draft' }),
    formOf: (item) => ({ name: item.name }),
    check: (f) => (f.name.trim() ? null : 'name is required'),
    create: (f) => command(`create ${f.name}`),
    update: (item, f) => command(`update ${item.id} ${f.name}`),
    remove: (id) => command(`remove ${id}`),
    ...(freshRead
      ? {
          fresh: {
            read: (item: Item) => command(`read ${item.id}`).then(() => ({ id: item.id, name: 'as stored' })),
            failure: 'read failed',
            logAs: 'read log',
          },
        }
      : {}),
    texts: {
      created: 'created',
      updated: 'updated',
      createFailed: 'create failed',
      updateFailed: (err) => `update failed: ${(err as Error).message}`,
      deleted: 'deleted',
      deleteFailed: 'delete failed',
      saveLog: 'save log',
      deleteLog: 'delete log',
    },
    busy: (busy) => calls.push(busy ? 'busy' : 'idle'),
    reload: () => calls.push('reload'),
  };
}

const stored: Item = { id: 7, name: 'tea' };
type Step = (h: Hook) => unknown;
const open = (item: Item | null): Step => (h) => h.openForm(item);
const type = (name: string): Step => (h) => h.setForm({ name });
const save: Step = (h) => h.save();
const ask = (id: number): Step => (h) => h.askDelete(id);
const confirm: Step = (h) => h.confirmDelete();
const cancel: Step = (h) => h.cancelDelete();
const hide: Step = (h) => h.hideForm();

interface Row {
  name: string;
  failing?: string[];
  freshRead?: boolean;
  steps: Step[];
  calls: string[];
  toasts: string[];
  formOpen: boolean;
  form: string;
  editing: number | null;
  deleteId?: number | null;
  logged?: string[];
}

const rows: Row[] = [
  { name: 'a new record starts from the new form', steps: [open(null)], calls: [], toasts: [], formOpen: true, form: 'draft', editing: null },
  {
    name: 'create: saves, closes and empties the form, then reloads while still busy',
    steps: [open(null), type('coffee'), save],
    calls: ['busy', 'create coffee', 'reload', 'idle'],
    toasts: ['created'],
    formOpen: false,
    form: '',
    editing: null,
  },
  { name: 'an edit opens filled from the record', steps: [open(stored)], calls: [], toasts: [], formOpen: true, form: 'tea', editing: 7 },
  {
    name: 'update: sends the edited record and its form',
    steps: [open(stored), type('green tea'), save],
    calls: ['busy', 'update 7 green tea', 'reload', 'idle'],
    toasts: ['updated'],
    formOpen: false,
    form: '',
    editing: null,
  },
  {
    name: 'a form that fails its check sends nothing and stays open',
    steps: [open(null), type('  '), save],
    calls: [],
    toasts: ['name is required'],
    formOpen: true,
    form: '  ',
    editing: null,
  },
  {
    name: 'a failed create shows its text, keeps the form and does not reload',
    failing: ['create'],
    steps: [open(null), type('coffee'), save],
    calls: ['busy', 'create coffee', 'idle'],
    toasts: ['create failed'],
    formOpen: true,
    form: 'coffee',
    editing: null,
    logged: ['save log'],
  },
  {
    name: 'a failed update may word its text from the refusal',
    failing: ['update'],
    steps: [open(stored), save],
    calls: ['busy', 'update 7 tea', 'idle'],
    toasts: ['update failed: update refused'],
    formOpen: true,
    form: 'tea',
    editing: 7,
    logged: ['save log'],
  },
  {
    name: 'closing the form throws the edit away',
    steps: [open(stored), type('changed'), (h) => h.closeForm()],
    calls: [],
    toasts: [],
    formOpen: false,
    form: '',
    editing: null,
  },
  {
    name: 'hiding the form keeps what it holds',
    steps: [open(stored), type('changed'), hide],
    calls: [],
    toasts: [],
    formOpen: false,
    form: 'changed',
    editing: 7,
  },
  {
    name: 'delete confirmed: removes, drops the question, reloads',
    steps: [ask(7), confirm],
    calls: ['busy', 'remove 7', 'reload', 'idle'],
    toasts: ['deleted'],
    formOpen: false,
    form: '',
    editing: null,
    deleteId: null,
  },
  { name: 'delete cancelled: nothing is sent', steps: [ask(7), cancel], calls: [], toasts: [], formOpen: false, form: '', editing: null, deleteId: null },
  { name: 'a confirm with no question asked does nothing', steps: [confirm], calls: [], toasts: [], formOpen: false, form: '', editing: null, deleteId: null },
  {
    name: 'a failed delete keeps the question open and does not reload',
    failing: ['remove'],
    steps: [ask(7), confirm],
    calls: ['busy', 'remove 7', 'idle'],
    toasts: ['delete failed'],
    formOpen: false,
    form: '',
    editing: null,
    deleteId: 7,
    logged: ['delete log'],
  },
  {
    name: 'a fresh read fills the form from the stored record',
    freshRead: true,
    steps: [open(stored)],
    calls: ['read 7'],
    toasts: [],
    formOpen: true,
    form: 'as stored',
    editing: 7,
  },
  {
    name: 'a failed fresh read opens the form as a new record',
    freshRead: true,
    failing: ['read'],
    steps: [open(stored)],
    calls: ['read 7'],
    toasts: ['read failed'],
    formOpen: true,
    form: 'draft',
    editing: null,
    logged: ['read log'],
  },
];

const shownToasts = () => Array.from(document.querySelectorAll('[role="status"]')).map((el) => el.textContent);

describe('the record/edit/delete page hook', () => {
  let logged: string[];

  beforeEach(() => {
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    window.matchMedia = (() => ({ matches: false, addEventListener() {}, removeEventListener() {} })) as never;
    calls = [];
    logged = [];
    vi.spyOn(console, 'error').mockImplementation((label: string) => void logged.push(label));
    host = document.createElement('div');
    document.body.appendChild(host);
    root = createRoot(host);
  });

  afterEach(async () => {
    await act(async () => toast.remove());
    await act(async () => root.unmount());
    host.remove();
    vi.restoreAllMocks();
  });

  it.each(rows)('$name', async (row) => {
    const setup = pageSetup(row.failing ?? [], row.freshRead ?? false);
    await act(async () => root.render(createElement(Probe, { setup })));
    for (const step of row.steps) await act(async () => void (await step(hook)));
    expect(calls).toEqual(row.calls);
    expect(shownToasts()).toEqual(row.toasts);
    expect({ formOpen: hook.formOpen, form: hook.form.name, editing: hook.editing?.id ?? null }).toEqual({
      formOpen: row.formOpen,
      form: row.form,
      editing: row.editing,
    });
    if (row.deleteId !== undefined) expect(hook.deleteId).toBe(row.deleteId);
    expect(logged).toEqual(row.logged ?? []);
  });
});
