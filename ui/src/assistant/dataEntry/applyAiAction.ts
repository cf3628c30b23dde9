// Carries out an intent that passes its checks: one create or update command, no confirmation.
import { getCurrencies } from '../../commands/money';
import { getSuppliers } from '../../commands/catalogue';
import { dbQuery, rowsToObjects } from '../../commands/sql';
import { failureText } from '../aiChat';
import type { Intent } from './askAiCreateUpdate';
import { ENTITY_ACTIONS, type EntityAction } from './entityActions';
import { readNumber, readString } from './fieldReaders';

export interface Outcome {
  success: boolean;
  message: string;
  result?: unknown;
}

type Data = Record<string, unknown>;

const failure = (message: string): Outcome => ({ success: false, message });

/** A product names its currency and supplier by id; names the service gave are looked up. */
async function resolveProductNames(data: Data): Promise<Data> {
  const resolved = { ...data };
  const currencyName = readString(data.currencyName);
  if (currencyName && (resolved.currencyId === null || resolved.currencyId === undefined)) {
    const currencies = await getCurrencies();
    const found = currencies.find((c) => c.name.toLowerCase() === currencyName.toLowerCase());
    if (!found) throw new Error(`ارز با نام «${currencyName}» یافت نشد.`);
    resolved.currencyId = found.id;
  }
  const supplierName = readString(data.supplierName);
  if (supplierName && (resolved.supplierId === null || resolved.supplierId === undefined)) {
    const suppliers = (await getSuppliers(1, 500, '')).items;
    const found = suppliers.find((s) => (s.full_name ?? '').toLowerCase() === supplierName.toLowerCase());
    if (!found) throw new Error(`تمویلکننده با نام «${supplierName}» یافت نشد.`);
    resolved.supplierId = found.id;
  }
  delete resolved.currencyName;
  delete resolved.supplierName;
  return resolved;
}

/**
 * The update commands replace every field: the stored row, read just before, gives the fields
 * the sentence did not mention. Without a stored row the data goes as it is, and the update
 * command says that the record is not there.
 */
async function withStoredFields(action: EntityAction, id: number, data: Data): Promise<Data> {
  if (!action.table || !action.columns) return data;
  const [row] = rowsToObjects(await dbQuery(`SELECT * FROM ${action.table} WHERE id = ?`, [id]));
  if (!row) return data;
  const stored: Data = {};
  for (const [column, field] of Object.entries(action.columns)) stored[field] = row[column];
  const given = Object.fromEntries(Object.entries(data).filter(([, value]) => value !== undefined));
  return { ...stored, ...given };
}

async function carryOut(intent: Intent): Promise<Outcome> {
  const action = ENTITY_ACTIONS[intent.entity];
  let data = intent.data;
  if (intent.entity === 'product') data = await resolveProductNames(data);
  if (intent.action === 'create') {
    const missing = action.missing(data);
    if (missing) return failure(missing);
    const result = await action.create(data);
    return { success: true, message: `${action.word} ${action.name(data)} ایجاد شد.`, result };
  }
  const id = readNumber(data.id);
  if (id === null || !action.update) return failure(action.idRequired ?? '');
  data = await withStoredFields(action, id, data);
  const missing = action.missing(data);
  if (missing) return failure(missing);
  const result = await action.update(id, data);
  return { success: true, message: `${action.word} ${action.name(data)} بروزرسانی شد.`, result };
}

/** The outcome of an intent; never rejects: a refused check or command is a failed outcome. */
export async function applyAiAction(intent: Intent): Promise<Outcome> {
  if (intent.entity === 'unit_group' && intent.action === 'update') {
    return failure('unit_group فقط ایجاد دارد، بروزرسانی پشتیبانی نمیشود.');
  }
  try {
    return await carryOut(intent);
  } catch (error) {
    return failure(failureText(error));
  }
}
