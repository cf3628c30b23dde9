// The one way the interface reaches the native side: a named command with one argument object.
// The shell answers every call with the JSON text of {"ok": answer} or {"err": "text"}, parsed
// here, so that the answer keeps the key order and the number forms the native side wrote.

type Envelope = { ok: unknown } | { err: unknown };

interface InvokeBridge {
  postMessage(message: { cmd: string; args: Record<string, unknown> }): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { invoke?: InvokeBridge } };
  }
}

export type InvokeArgs = Record<string, unknown>;

function bridge(): InvokeBridge {
  const handler = globalThis.window?.webkit?.messageHandlers?.invoke;
  if (!handler) throw 'The command bridge is not available';
  return handler;
}

/** Text that is not JSON counts as a malformed answer, so the call still rejects with text. */
function parseReply(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

export async function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  let reply: unknown;
  try {
    reply = await bridge().postMessage({ cmd, args });
  } catch (err) {
    // A failure of the transport itself still reaches the screens as text.
    throw typeof err === 'string' ? err : err instanceof Error ? err.message : String(err);
  }
  const envelope = (typeof reply === 'string' ? parseReply(reply) : reply) as Envelope | null;
  if (envelope && typeof envelope === 'object') {
    if ('ok' in envelope) return envelope.ok as T;
    if ('err' in envelope) throw typeof envelope.err === 'string' ? envelope.err : JSON.stringify(envelope.err);
  }
  throw `Malformed answer to command ${cmd}`;
}
