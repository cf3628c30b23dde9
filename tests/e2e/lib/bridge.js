// The command bridge as the page's own wrappers reach it, for groups that make their data
// directly (rows of screens that come with other groups), and a picture file of a chosen size.
import { randomBytes } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import { crc32, deflateSync } from 'node:zlib';

// Resolves with the command's answer or throws its error text.
export async function invoke(app, cmd, args = {}) {
  const envelope = await app.driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.webkit.messageHandlers.invoke.postMessage({ cmd: arguments[0], args: arguments[1] })
       .then((reply) => done(typeof reply === 'string' ? reply : JSON.stringify(reply)),
             (err) => done(JSON.stringify({ err: String(err) })));`,
    cmd,
    args,
  );
  const parsed = JSON.parse(envelope);
  if (!('ok' in parsed) && !('err' in parsed)) throw new Error(`${cmd}: unexpected reply ${envelope}`);
  if ('err' in parsed) throw new Error(`${cmd}: ${parsed.err}`);
  return parsed.ok;
}

// Runs each [sql, params] pair through db_execute.
export async function seed(app, statements) {
  for (const [sql, params = []] of statements) await invoke(app, 'db_execute', { sql, params });
}

// The first value of the first row of a query.
export async function queryValue(app, sql, params = []) {
  const answer = await invoke(app, 'db_query', { sql, params });
  return answer.rows[0]?.[0];
}

// A PNG of random colours (it does not compress) of `side` × `side` pixels; answers its size in bytes.
export function noisePng(path, side) {
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = [];
  for (let y = 0; y < side; y += 1) rows.push(Buffer.from([0]), randomBytes(side * 3));
  const png = Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
  writeFileSync(path, png);
  return png.length;
}

/** The rows of a query as objects keyed by column name. */
export async function queryRows(app, sql, params = []) {
  const { columns, rows } = await invoke(app, 'db_query', { sql, params });
  return rows.map((row) => Object.fromEntries(columns.map((column, i) => [column, row[i]])));
}
