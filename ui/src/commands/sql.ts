// Screens that build their own SQL go through these three helpers.
import { invoke } from './invoke';
import type { DbExecuteResult, DbQueryResult } from './types';

export async function dbQuery(sql: string, params: unknown[] = []): Promise<DbQueryResult> {
  const answer = await invoke<DbQueryResult>('db_query', { sql, params });
  return { columns: answer.columns, rows: answer.rows };
}

export async function dbExecute(sql: string, params: unknown[] = []): Promise<DbExecuteResult> {
  return invoke<DbExecuteResult>('db_execute', { sql, params });
}

/** One object per row, keyed by column name; of two columns with one name the later wins. */
export function rowsToObjects<T = Record<string, unknown>>(result: DbQueryResult): T[] {
  return result.rows.map((row) => {
    const object: Record<string, unknown> = {};
    result.columns.forEach((column, i) => {
      object[column] = row[i];
    });
    return object as T;
  });
}
