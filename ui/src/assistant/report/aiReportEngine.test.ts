// The report engine against a scripted AI service and a recorded command bridge.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeBridge, type Call } from '../../commands/testBridge';
import { SCHEMA_TEXT, ALLOWED_TABLES } from './aiSchema';
import { SYSTEM_PROMPT } from './aiPrompt';
import { generateAiReport, SDK_MISSING, type ChatMessage } from './aiReportEngine';
import { describeTableTool, isReadOnlyQuery, runQueryTool } from './aiTools';
import { stripCodeFences } from './codeFences';

afterEach(() => vi.unstubAllGlobals());

const REPORT = { title: 'فروش', sections: [{ type: 'table', title: 't', table: { columns: [], rows: [] } }] };

type Answer = unknown;
// A scripted service: each chat call takes the next answer and is recorded.
function scriptedChat(answers: Answer[]) {
  const seen: { messages: ChatMessage[]; options: Record<string, unknown> }[] = [];
  const chat = vi.fn(async (messages: ChatMessage[], options: Record<string, unknown>) => {
    seen.push({ messages: structuredClone(messages), options });
    return answers.shift();
  });
  if (typeof window === 'undefined') vi.stubGlobal('window', {});
  (window as unknown as { puter: unknown }).puter = { ai: { chat } };
  return seen;
}

function bridge(answer: (call: Call) => unknown) {
  return fakeBridge((call) => JSON.stringify(answer(call)));
}

describe('the fixed texts', () => {
  it('describe the 31 tables in 5,738 characters', () => {
    expect(SCHEMA_TEXT).toHaveLength(5738);
    expect(SCHEMA_TEXT.startsWith('\n## Database Schema (SQLite)\n')).toBe(true);
    expect(ALLOWED_TABLES).toHaveLength(31);
    expect(SYSTEM_PROMPT).toContain(`Database schema:\n${SCHEMA_TEXT}`);
    expect(SYSTEM_PROMPT.endsWith('Respond ONLY with the JSON object.')).toBe(true);
  });

  it.each([
    ['```json\n{"a":1}\n```', '{"a":1}'],
    ['before ```\n[1]\n``` after ```x```', '[1]'],
    ['  {"plain":true}  ', '{"plain":true}'],
    ['```json unclosed', '```json unclosed'],
  ])('stripCodeFences(%j)', (text, stripped) => expect(stripCodeFences(text)).toBe(stripped));
});

describe('isReadOnlyQuery', () => {
  it.each([
    ['  select  *   from sales', true],
    ['WITH t AS (SELECT 1) SELECT * FROM t', true],
    ['SELECT created_at FROM sales', true],
    ['DELETE FROM sales', false],
    ['SELECT 1; DROP TABLE sales', false],
    ["SELECT * FROM sales WHERE notes = 'x update y'", false],
    ['SHOW TABLES', false],
    ["SELECT * FROM users INTO OUTFILE '/tmp/u'", false],
    ["SELECT 1 INTO dumpfile '/tmp/u'", false],
    ["SELECT load_file('/etc/passwd')", false],
  ])('%s → %s', (sql, allowed) => expect(isReadOnlyQuery(sql)).toBe(allowed));
});

describe('runQueryTool', () => {
  it('runs a select without the password hashes and says why others are refused', async () => {
    const calls = bridge(() => ({ ok: { columns: ['id', 'Password_Hash', 'username'], rows: [[1, 'h', 'a']] } }));
    expect(await runQueryTool({ sql: 'SELECT * FROM users', params: 'not json' })).toBe(
      '{"columns":["id","username"],"rows":[[1,"a"]]}',
    );
    expect(calls[0].args).toEqual({ sql: 'SELECT * FROM users', params: [] });
    await runQueryTool({ sql: 'SELECT * FROM sales WHERE date > ?', params: '["2026-01-01"]' });
    expect(calls[1].args.params).toEqual(['2026-01-01']);
    expect(JSON.parse(await runQueryTool({ sql: 'SELECT PASSWORD_HASH FROM users' })).error).toContain('password');
    expect(await runQueryTool({})).toBe('{"error":"Missing sql"}');
    expect(JSON.parse(await runQueryTool({ sql: 'DROP TABLE users' })).error).toMatch(/^Only SELECT queries/);
    expect(calls).toHaveLength(2);
  });

  it('hands a failure back to the model', async () => {
    bridge(() => ({ err: "ERROR 1146 (42S02): Table 'x' doesn't exist" }));
    expect(JSON.parse(await runQueryTool({ sql: 'SELECT * FROM x' }))).toEqual({
      error:
        "Query execution failed: ERROR 1146 (42S02): Table 'x' doesn't exist. Check SQL syntax, table names, column names, and parameter types.",
      columns: [],
      rows: [],
    });
  });
});

describe('describeTableTool', () => {
  it('trims and lowers the name, falls back to SHOW COLUMNS, then gives up', async () => {
    const calls = bridge((call) =>
      String(call.args.sql).startsWith('DESCRIBE')
        ? { ok: { columns: ['Field', 'Type', 'Null'], rows: [['id', 'bigint(20)', 'NO']] } }
        : { err: 'no' },
    );
    expect(await describeTableTool({ table: ' SALES ' })).toBe('{"columns":[{"name":"id","type":"bigint(20)"}]}');
    expect(calls[0].args).toEqual({ sql: 'DESCRIBE sales', params: [] });
    expect(JSON.parse(await describeTableTool({ table: 'sale_discount_codes' })).error).toBe(
      'Unknown or disallowed table. Use one of: users, currencies, suppliers, customers, unit_groups, units, products, purchases, purchase_items, purchase_additional_costs, ...',
    );
    expect(JSON.parse(await describeTableTool({})).error).toMatch(/^Unknown or disallowed table/);

    const fallback = bridge((call) =>
      String(call.args.sql).startsWith('SHOW') ? { ok: { columns: ['Type'], rows: [['int']] } } : { err: 'no' },
    );
    expect(await describeTableTool({ table: 'units' })).toBe('{"columns":[{"name":null,"type":"int"}]}');
    expect(fallback.map((call) => call.args.sql)).toEqual(['DESCRIBE units', 'SHOW COLUMNS FROM units']);

    bridge(() => ({ err: "Table 'db.service_items' doesn't exist" }));
    expect(JSON.parse(await describeTableTool({ table: 'service_items' })).error).toBe(
      "Could not get schema for table: service_items. Refer to the system schema. Details: Table 'db.service_items' doesn't exist",
    );
  });
});

describe('generateAiReport', () => {
  it('needs the SDK', async () => {
    vi.stubGlobal('window', {});
    await expect(generateAiReport('x')).rejects.toThrow(SDK_MISSING);
  });

  it('answers the tool calls in order until a fenced report comes', async () => {
    const calls = bridge(() => ({ ok: { columns: ['n'], rows: [[3]] } }));
    const seen = scriptedChat([
      {
        message: {
          content: null,
          tool_calls: [
            { id: 'c1', function: { name: 'run_query', arguments: '{"sql":"SELECT COUNT(*) AS n FROM sales"}' } },
            { id: 'c2', function: { name: 'drop_everything', arguments: 'not json' } },
          ],
        },
      },
      { message: { content: '```json\n' + JSON.stringify(REPORT) + '\n```' } },
    ]);
    const { report, messages } = await generateAiReport('تعداد فروش', { model: 'gpt-test' });
    expect(report).toEqual(REPORT);
    expect(seen[0].options).toEqual({ tools: expect.any(Array), model: 'gpt-test' });
    expect((seen[0].options.tools as { function: { name: string } }[]).map((t) => t.function.name)).toEqual([
      'run_query',
      'describe_table',
    ]);
    expect(seen[0].messages).toEqual([
      { role: 'system', content: SYSTEM_PROMPT },
      { role: 'user', content: 'تعداد فروش' },
    ]);
    expect(messages.slice(2)).toEqual([
      { role: 'assistant', content: '', tool_calls: expect.any(Array) },
      { role: 'tool', content: '{"columns":["n"],"rows":[[3]]}', tool_call_id: 'c1' },
      { role: 'tool', content: '{"error":"Unknown tool: drop_everything"}', tool_call_id: 'c2' },
      { role: 'assistant', content: '```json\n' + JSON.stringify(REPORT) + '\n```' },
    ]);
    expect(calls).toHaveLength(1);
  });

  it('asks once more after prose, and says what the second answer was', async () => {
    const seen = scriptedChat([{ text: 'Here is your report!' }, { message: { content: 'Still prose.' } }]);
    await expect(generateAiReport('x')).rejects.toThrow(/^Invalid report JSON after retry: .*Raw: Still prose\.$/);
    expect(seen[1].messages.at(-1)).toEqual({
      role: 'user',
      content: 'پاسخ قبلی JSON معتبر نبود. فقط آبجکت JSON را بدون markdown یا متن اضافه برگردان.',
    });

    scriptedChat([{ text: '{"title": 5}' }, { text: '' }]);
    await expect(generateAiReport('x')).rejects.toThrow(
      'Invalid report JSON: Report must have title and sections array.. Raw: {"title": 5}',
    );
    scriptedChat([{ text: '   ' }]);
    await expect(generateAiReport('x')).rejects.toThrow('Empty response from AI.');
    scriptedChat(['prose', JSON.stringify(REPORT)]);
    await expect(generateAiReport('x')).resolves.toMatchObject({ report: REPORT });
  });

  it('refines with the whole earlier conversation and one more request', async () => {
    const earlier: ChatMessage[] = [
      { role: 'system', content: SYSTEM_PROMPT },
      { role: 'user', content: 'first' },
      { role: 'assistant', content: JSON.stringify(REPORT) },
    ];
    const seen = scriptedChat([JSON.stringify(REPORT)]);
    await generateAiReport('ignored', { previousMessages: earlier, refinementText: 'فقط ۵ ردیف' });
    expect(seen[0].messages).toEqual([
      ...earlier,
      { role: 'user', content: 'بر اساس گزارش قبلی، این تغییر را اعمال کن: فقط ۵ ردیف' },
    ]);
    expect(earlier).toHaveLength(3);
  });
});
