// The data-entry assistant against a scripted AI service and a recorded command bridge.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeBridge, type Call } from '../../commands/testBridge';
import { SDK_MISSING, type ChatMessage } from '../aiChat';
import { applyAiAction } from './applyAiAction';
import { askAiCreateUpdate, type Intent } from './askAiCreateUpdate';
import { normalizeEntityName, readBoolean, readNumber } from './fieldReaders';
import { sendDataEntry } from './sendDataEntry';

afterEach(() => vi.unstubAllGlobals());

function scriptedChat(answers: unknown[]) {
  const seen: { messages: ChatMessage[]; options: Record<string, unknown> }[] = [];
  if (typeof window === 'undefined') vi.stubGlobal('window', {});
  (window as unknown as { puter: unknown }).puter = {
    ai: {
      chat: async (messages: ChatMessage[], options: Record<string, unknown>) => {
        seen.push({ messages: structuredClone(messages), options });
        return answers.shift();
      },
    },
  };
  return seen;
}

// Answers by command name; a function value sees the call, an `err` key rejects it.
function bridge(answers: Record<string, unknown>) {
  return fakeBridge((call: Call) => {
    const answer = answers[call.cmd];
    const envelope = typeof answer === 'function' ? answer(call) : answer;
    return JSON.stringify(envelope ?? { err: `unexpected ${call.cmd}` });
  });
}

const currencies = { ok: [{ id: 3, name: 'USD', base: false, rate: 70 }] };
const suppliers = { ok: { items: [{ id: 9, full_name: 'Ahmad Traders' }], total: 1, page: 1, perPage: 500, totalPages: 1 } };

describe('field readers', () => {
  it.each([
    [' بله ', true],
    ['  TRUE ', true],
    ['آری', true],
    ['no', false],
    ['0', false],
    [0, false],
    [2, true],
    [null, false],
    [{}, true],
  ])('readBoolean(%j) is %s', (value, expected) => expect(readBoolean(value)).toBe(expected));

  it.each([
    ['', 0],
    ['  ', 0],
    ['12.5', 12.5],
    [7, 7],
    [Number.NaN, null],
    ['abc', null],
    [null, null],
    [undefined, null],
  ])('readNumber(%j) is %s', (value, expected) => expect(readNumber(value)).toBe(expected));

  it.each([
    [' UnitGroup ', 'unit_group'],
    ['expenseType', 'expense_type'],
    ['Currency', 'currency'],
    ['unit_group', 'unit_group'],
  ])('normalizeEntityName(%j) is %s', (name, expected) => expect(normalizeEntityName(name)).toBe(expected));
});

describe('askAiCreateUpdate', () => {
  it('needs the SDK', async () => {
    vi.stubGlobal('window', {});
    await expect(askAiCreateUpdate('x')).rejects.toThrow(SDK_MISSING);
  });

  it('sends the prompt with the lookups and reads a fenced intent, normalising the entity', async () => {
    const seen = scriptedChat([{ message: { content: '```json\n{"action":"create","entity":"unitGroup","data":{"name":"وزن"}}\n```' } }]);
    const intent = await askAiCreateUpdate('گروه وزن', {
      model: 'm1',
      lookups: { currencies: [{ id: 3, name: 'USD' }], suppliers: [] },
    });
    expect(intent).toEqual({ action: 'create', entity: 'unit_group', data: { name: 'وزن' } });
    expect(seen).toHaveLength(1);
    expect(seen[0].options).toEqual({ model: 'm1' });
    const [system, user] = seen[0].messages;
    expect(system.content.startsWith('You are a create/update assistant')).toBe(true);
    expect(system.content.endsWith('\n\nAvailable currencies: [{"id":3,"name":"USD"}]')).toBe(true);
    expect(user).toEqual({ role: 'user', content: 'گروه وزن' });
  });

  it('asks once more after prose and says why the second answer is no intent', async () => {
    const seen = scriptedChat(['Sure! Here it is.', { text: 'still prose' }]);
    await expect(askAiCreateUpdate('x')).rejects.toThrow(SyntaxError);
    expect(seen).toHaveLength(2);
    expect(seen[1].messages.slice(2)).toEqual([
      { role: 'assistant', content: 'Sure! Here it is.' },
      { role: 'user', content: expect.stringMatching(/^پاسخ قبلی JSON معتبر نبود\. .*: \{.*\}\.$/) },
    ]);

    scriptedChat(['prose', '  ']);
    await expect(askAiCreateUpdate('x')).rejects.toThrow(/^Invalid JSON after retry\. /);
    scriptedChat(['prose', '{"action":"update","entity":"customer","data":{"id":2}}']);
    await expect(askAiCreateUpdate('x')).resolves.toEqual({ action: 'update', entity: 'customer', data: { id: 2 } });
  });

  it.each([
    ['', 'Empty response from AI.'],
    ['{"action":"create","entity":"currency"}', 'Intent must have action, entity, and data.'],
    ['{"action":"create","entity":"currency","data":null}', 'Intent must have action, entity, and data.'],
    ['{"action":"delete","entity":"currency","data":{}}', 'Action must be create or update.'],
    ['{"action":"create","entity":"Invoice","data":{}}', 'Entity not supported: Invoice'],
  ])('refuses %j', async (answer, reason) => {
    scriptedChat([answer]);
    await expect(askAiCreateUpdate('x')).rejects.toThrow(reason);
  });
});

describe('applyAiAction', () => {
  const run = (intent: Intent) => applyAiAction(intent);

  it('refuses to update a unit group, without any command', async () => {
    const calls = bridge({});
    expect(await run({ action: 'update', entity: 'unit_group', data: { id: 1, name: 'x' } })).toEqual({
      success: false,
      message: 'unit_group فقط ایجاد دارد، بروزرسانی پشتیبانی نمیشود.',
    });
    expect(calls).toHaveLength(0);
  });

  it('updates a currency with only a new name, keeping its stored rate and base flag', async () => {
    const calls = bridge({
      db_query: { ok: { columns: ['id', 'name', 'base', 'rate'], rows: [[3, 'USD', 1, 72.5]] } },
      update_currency: (call: Call) => ({ ok: { id: 3, ...call.args } }),
    });
    const outcome = await run({ action: 'update', entity: 'currency', data: { id: 3, name: 'دالر' } });
    expect(outcome.message).toBe('ارز دالر بروزرسانی شد.');
    expect(calls.map((c) => c.cmd)).toEqual(['db_query', 'update_currency']);
    expect(calls[0].args).toEqual({ sql: 'SELECT * FROM currencies WHERE id = ?', params: [3] });
    expect(calls[1].args).toEqual({ id: 3, name: 'دالر', base: true, rate: 72.5 });
  });

  it('leaves a missing row to the update command, which says so', async () => {
    bridge({ db_query: { ok: { columns: ['id'], rows: [] } }, update_expense_type: { err: 'Expense type not found' } });
    expect(await run({ action: 'update', entity: 'expense_type', data: { id: 99, name: 'x' } })).toEqual({
      success: false,
      message: 'Expense type not found',
    });
  });

  it('resolves a product currency by name in any case, and stops when the name is unknown', async () => {
    const calls = bridge({ get_currencies: currencies, get_suppliers: suppliers, create_product: { ok: { id: 1 } } });
    const outcome = await run({
      action: 'create',
      entity: 'product',
      data: { name: 'چای', currencyName: 'usd', supplierName: 'ahmad traders', price: '12' },
    });
    expect(outcome).toMatchObject({ success: true, message: 'محصول چای ایجاد شد.' });
    expect(calls.find((c) => c.cmd === 'get_suppliers')?.args).toMatchObject({ page: 1, perPage: 500 });
    expect(calls.at(-1)?.args).toMatchObject({ name: 'چای', currencyId: 3, supplierId: 9, price: 12 });

    const refused = bridge({ get_currencies: currencies });
    expect(await run({ action: 'create', entity: 'product', data: { name: 'چای', currencyName: 'EUR' } })).toEqual({
      success: false,
      message: 'ارز با نام «EUR» یافت نشد.',
    });
    expect(refused.map((c) => c.cmd)).toEqual(['get_currencies']);
  });

  it.each<[string, Intent, string, Record<string, unknown> | null]>([
    ['a supplier without email sends null', { action: 'create', entity: 'supplier', data: { fullName: ' احمد ', phone: '0700', address: 'کابل' } },
      'تمویلکننده احمد ایجاد شد.', { fullName: 'احمد', phone: '0700', address: 'کابل', email: null, notes: null }],
    ['a customer needs all three', { action: 'create', entity: 'customer', data: { fullName: 'احمد', phone: '0700' } },
      'نام، تلفن و آدرس مشتری الزامی است.', null],
    ['an empty rate is 0, not absent', { action: 'create', entity: 'currency', data: { name: 'EUR', rate: '' } },
      'ارز EUR ایجاد شد.', { name: 'EUR', base: false, rate: 0 }],
    ['an absent rate is 1', { action: 'create', entity: 'currency', data: { name: 'EUR', base: 'yes' } },
      'ارز EUR ایجاد شد.', { name: 'EUR', base: true, rate: 1 }],
    ['an update needs an id', { action: 'update', entity: 'unit', data: { name: 'kg' } }, 'برای بروزرسانی واحد، id الزامی است.', null],
    ['a unit takes its defaults', { action: 'create', entity: 'unit', data: { name: 'kg' } },
      'واحد kg ایجاد شد.', { name: 'kg', groupId: null, ratio: 1, isBase: false }],
  ])('%s', async (_, intent, message, args) => {
    const calls = bridge({ [`create_${intent.entity}`]: (call: Call) => ({ ok: call.args }) });
    expect((await run(intent)).message).toBe(message);
    if (args) expect(calls.at(-1)?.args).toEqual(args);
    else expect(calls).toHaveLength(0);
  });

  it("shows a refused command's own text", async () => {
    bridge({ create_unit_group: { err: "Duplicate entry 'وزن' for key 'name'" } });
    expect(await run({ action: 'create', entity: 'unit_group', data: { name: 'وزن' } })).toEqual({
      success: false,
      message: "Duplicate entry 'وزن' for key 'name'",
    });
  });
});

describe('sendDataEntry', () => {
  it('sends no lookups when a list fails, and reads a failed service call as "خطا: …"', async () => {
    bridge({ get_currencies: currencies, get_suppliers: { err: 'no' } });
    const seen = scriptedChat(['no json', 'no json either']);
    const outcome = await sendDataEntry('x', '');
    expect(outcome.success).toBe(false);
    expect(outcome.message).toMatch(/^خطا: /);
    expect(seen[0].messages[0].content).not.toContain('Available');
    expect(seen[0].options).toEqual({ model: undefined });
  });
});
