// A list page's record/edit form and delete question: open the form empty or filled, save it as a
// new record or over the one being edited, ask before a delete, and load the list again after each.
import { useState } from 'react';
import { runAction, type Action } from './runAction';

/** The toasts and console labels of one page's saves and deletes. */
export interface CrudTexts {
  created: string;
  updated: string;
  createFailed: Action<unknown>['failure'];
  updateFailed: Action<unknown>['failure'];
  deleted: string;
  deleteFailed: string;
  saveLog: string;
  deleteLog: string;
}

/** Reads the record afresh before its form opens; the form opens empty when the read fails. */
export interface FreshRead<Item> {
  read: (item: Item) => Promise<Item>;
  failure: string;
  logAs: string;
}

export interface CrudPageSetup<Item, Form> {
  /** The form a closed dialog leaves behind. */
  emptyForm: () => Form;
  /** The form a new record starts from; the empty form unless given. */
  newForm?: () => Form;
  formOf: (item: Item) => Form;
  fresh?: FreshRead<Item>;
  /** Why the form cannot be saved, or null. */
  check?: (form: Form, editing: Item | null) => string | null;
  create: (form: Form) => Promise<unknown>;
  update: (item: Item, form: Form) => Promise<unknown>;
  remove: (id: number) => Promise<unknown>;
  texts: CrudTexts;
  /** The page's own busy state, which its list loads share. */
  busy: (busy: boolean) => void;
  reload: () => unknown;
}

export function useCrudPage<Item, Form>(setup: CrudPageSetup<Item, Form>) {
  const [formOpen, setFormOpen] = useState(false);
  const [editing, setEditing] = useState<Item | null>(null);
  const [form, setForm] = useState<Form>(setup.emptyForm);
  const [deleteId, setDeleteId] = useState<number | null>(null);
  const { texts, busy, reload } = setup;

  const openForm = async (item: Item | null) => {
    if (!setup.fresh) {
      setEditing(item);
      setForm(item ? setup.formOf(item) : (setup.newForm ?? setup.emptyForm)());
      setFormOpen(true);
      return;
    }
    const { read, failure, logAs } = setup.fresh;
    setEditing(null);
    setForm((setup.newForm ?? setup.emptyForm)());
    if (item) {
      await runAction({
        work: async () => {
          const found = await read(item);
          setEditing(found);
          setForm(setup.formOf(found));
        },
        failure,
        logAs,
      });
    }
    setFormOpen(true);
  };

  const closeForm = () => {
    setFormOpen(false);
    setEditing(null);
    setForm(setup.emptyForm());
  };

  /** Hides the form and keeps what it holds, for a dialog the page shows in its place. */
  const hideForm = () => setFormOpen(false);

  const save = () =>
    runAction({
      problem: setup.check?.(form, editing) ?? null,
      busy,
      work: () => (editing ? setup.update(editing, form) : setup.create(form)),
      success: editing ? texts.updated : texts.created,
      failure: editing ? texts.updateFailed : texts.createFailed,
      logAs: texts.saveLog,
      after: () => {
        closeForm();
        return reload();
      },
    });

  const confirmDelete = async () => {
    if (deleteId === null) return;
    await runAction({
      busy,
      work: () => setup.remove(deleteId),
      success: texts.deleted,
      failure: texts.deleteFailed,
      logAs: texts.deleteLog,
      after: () => {
        setDeleteId(null);
        return reload();
      },
    });
  };

  return {
    formOpen,
    editing,
    form,
    setForm,
    openForm,
    closeForm,
    hideForm,
    save,
    deleteId,
    askDelete: (id: number) => setDeleteId(id),
    cancelDelete: () => setDeleteId(null),
    confirmDelete,
  };
}
