// For tests: a command bridge that records each call and answers with the given envelope.
import { vi } from 'vitest';

export type Call = { cmd: string; args: Record<string, unknown> };

export function fakeBridge(answer: (call: Call) => unknown): Call[] {
  const calls: Call[] = [];
  vi.stubGlobal('window', {
    webkit: {
      messageHandlers: {
        invoke: {
          postMessage: async (call: Call) => {
            calls.push(call);
            return answer(call);
          },
        },
      },
    },
  });
  return calls;
}
