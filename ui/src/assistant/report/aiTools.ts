// The two tools the AI service may call while it writes a report: a read-only query and
// the columns of one allowed table. Each answers JSON text and never rejects.
import { dbQuery } from '../../commands/sql';
import { ALLOWED_TABLES } from './aiSchema';
import { failureText } from '../aiChat';

export const TOOL_DEFINITIONS = [
  {
    type: 'function',
    function: {
      name: 'run_query',
      description:
        'Execute a read-only SELECT query on the database. Use for report data. SQL must be SELECT only. ' +
        'params is a JSON array string, e.g. "[]" or "[\\"2024-01-01\\"]".',
      parameters: {
        type: 'object',
        properties: {
          sql: { type: 'string', description: 'SELECT query' },
          params: { type: 'string', description: 'JSON array of parameters' },
        },
        required: ['sql'],
      },
    },
  },
  {
    type: 'function',
    function: {
      name: 'describe_table',
      description: "Get column names and types for a table. Use when unsure about a table's schema before writing SQL.",
      parameters: {
        type: 'object',
        properties: { table: { type: 'string', description: 'Table name' } },
        required: ['table'],
      },
    },
  },
];

const WRITE_WORDS = ['DROP', 'DELETE', 'UPDATE', 'INSERT', 'ALTER', 'CREATE', 'TRUNCATE', 'EXEC', 'EXECUTE'];
// Reading or writing files through the database server would hand any file to the service.
const FILE_WORDS = ['OUTFILE', 'DUMPFILE', 'LOAD_FILE'];

export function isReadOnlyQuery(sql: string): boolean {
  const text = sql.trim().toUpperCase().replace(/\s+/g, ' ');
  for (const word of WRITE_WORDS) {
    if (text.includes(` ${word} `) || text.startsWith(`${word} `)) return false;
  }
  if (FILE_WORDS.some((word) => text.includes(word))) return false;
  return text.startsWith('SELECT') || text.startsWith('WITH');
}

function parseParams(params: unknown): unknown[] {
  try {
    const parsed: unknown = JSON.parse(typeof params === 'string' ? params : '[]');
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

const isPasswordHash = (name: unknown) => typeof name === 'string' && name.toLowerCase() === 'password_hash';

export async function runQueryTool(args: { sql?: unknown; params?: unknown }): Promise<string> {
  const { sql } = args;
  if (typeof sql !== 'string') return JSON.stringify({ error: 'Missing sql' });
  if (!isReadOnlyQuery(sql)) {
    return JSON.stringify({
      error: 'Only SELECT queries are allowed. Dangerous operations like DROP, DELETE, UPDATE, INSERT, ALTER are blocked.',
    });
  }
  if (sql.toLowerCase().includes('password_hash')) {
    return JSON.stringify({ error: 'The password hashes of users are not available to reports. Leave password_hash out.' });
  }
  try {
    const result = await dbQuery(sql, parseParams(args.params));
    const keep = result.columns.map((name) => !isPasswordHash(name));
    return JSON.stringify({
      columns: result.columns.filter((_, i) => keep[i]),
      rows: result.rows.map((row) => row.filter((_, i) => keep[i])),
    });
  } catch (failure) {
    return JSON.stringify({
      error: `Query execution failed: ${failureText(failure)}. Check SQL syntax, table names, column names, and parameter types.`,
      columns: [],
      rows: [],
    });
  }
}

function describeColumns(result: { columns: string[]; rows: unknown[][] }): string {
  const field = result.columns.indexOf('Field');
  const type = result.columns.indexOf('Type');
  return JSON.stringify({
    columns: result.rows.map((row) => ({ name: field >= 0 ? row[field] : null, type: type >= 0 ? row[type] : null })),
  });
}

export async function describeTableTool(args: { table?: unknown }): Promise<string> {
  const name = args.table === undefined || args.table === null ? '' : String(args.table).trim().toLowerCase();
  if (!name || !ALLOWED_TABLES.includes(name)) {
    return JSON.stringify({
      error: `Unknown or disallowed table. Use one of: ${ALLOWED_TABLES.slice(0, 10).join(', ')}, ...`,
    });
  }
  try {
    return describeColumns(await dbQuery(`DESCRIBE ${name}`));
  } catch {
    try {
      return describeColumns(await dbQuery(`SHOW COLUMNS FROM ${name}`));
    } catch (failure) {
      return JSON.stringify({
        error: `Could not get schema for table: ${name}. Refer to the system schema. Details: ${failureText(failure)}`,
      });
    }
  }
}
