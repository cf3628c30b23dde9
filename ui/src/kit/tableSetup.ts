// What a page does before its first load: open the database when none is open, create its tables.
import { dbIsOpen, dbOpen } from '../commands/database';

/** Opens the database "db" when none is open. */
export async function ensureDatabase(): Promise<void> {
  if (!(await dbIsOpen())) await dbOpen('db');
}

/** Runs a table's initialisation; a failure is only written to the console under `label`. */
export async function initLogged(init: () => Promise<unknown>, label = 'Table initialization:'): Promise<void> {
  try {
    await init();
  } catch (err) {
    console.error(label, err);
  }
}

/** Opens the database when none is open, then runs the table's initialisation, whose failure is only logged. */
export async function prepareTable(init: () => Promise<unknown>): Promise<void> {
  await ensureDatabase();
  await initLogged(init);
}
