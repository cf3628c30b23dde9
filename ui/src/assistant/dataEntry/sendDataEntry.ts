// One message of the dialog: the lookups, the intent, and the command it leads to.
import { getSuppliers } from '../../commands/catalogue';
import { getCurrencies } from '../../commands/money';
import { failureText } from '../aiChat';
import { applyAiAction, type Outcome } from './applyAiAction';
import { askAiCreateUpdate } from './askAiCreateUpdate';
import type { Lookups } from './dataEntryPrompt';
import { dataEntryTexts as t } from './dataEntryTexts';

/** The stored currencies and suppliers, or none when either list fails. */
async function loadLookups(): Promise<Lookups | null> {
  try {
    const [currencies, suppliers] = await Promise.all([getCurrencies(), getSuppliers(1, 500, '')]);
    return {
      currencies: currencies.map(({ id, name }) => ({ id, name })),
      suppliers: suppliers.items.map(({ id, full_name }) => ({ id, full_name })),
    };
  } catch {
    return null;
  }
}

/** What the assistant answers to one sentence; a failed service call reads "خطا: …". */
export async function sendDataEntry(text: string, model: string): Promise<Outcome> {
  const lookups = await loadLookups();
  try {
    const intent = await askAiCreateUpdate(text, { model: model || undefined, lookups });
    return await applyAiAction(intent);
  } catch (failure) {
    return { success: false, message: t.failed + failureText(failure) };
  }
}
