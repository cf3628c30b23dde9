// The command bridge as the page's own wrappers call it, for seeding and reading rows.
// Resolves with the answer or throws the command's error text.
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

export async function seed(app, statements) {
  for (const [sql, params = []] of statements) await invoke(app, 'db_execute', { sql, params });
}
