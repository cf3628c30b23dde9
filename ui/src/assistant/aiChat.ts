// The AI service's chat function as both assistants call it, and how its answers are read.

export interface ToolCall {
  id: string;
  function: { name: string; arguments?: string };
}
export interface ChatMessage {
  role: 'system' | 'user' | 'assistant' | 'tool';
  content: string;
  tool_calls?: ToolCall[];
  tool_call_id?: string;
}

export type ChatAnswer = { message?: { content?: unknown; tool_calls?: ToolCall[] }; text?: unknown } | string | null;
export type Chat = (messages: ChatMessage[], options: Record<string, unknown>) => Promise<ChatAnswer>;

export const SDK_MISSING = 'Puter SDK بارگذاری نشده. شناسه اپ و توکن Puter را وارد کرده و «اعمال» بزنید.';

/** The SDK's chat function, when it is loaded. */
export function chatFunction(): Chat | null {
  const chat = (globalThis.window as { puter?: { ai?: { chat?: unknown } } } | undefined)?.puter?.ai?.chat;
  return typeof chat === 'function' ? (chat as Chat) : null;
}

/** The answer's text: its message's content, else its text, else empty. */
export function answerText(answer: ChatAnswer): string {
  if (typeof answer === 'string') return answer;
  const content = answer?.message?.content;
  if (typeof content === 'string' && content) return content;
  return typeof answer?.text === 'string' ? answer.text : '';
}

/** The message of a failure, or its text form. */
export const failureText = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure));
