// One sentence in, one intent out: the AI service names the action, the record and its fields.
import { answerText, chatFunction, failureText, SDK_MISSING, type ChatMessage } from '../aiChat';
import { stripCodeFences } from '../report/codeFences';
import { dataEntryPrompt, RETRY_REQUEST, type Lookups } from './dataEntryPrompt';
import { ENTITIES, normalizeEntityName, type Entity } from './fieldReaders';

export interface Intent {
  action: 'create' | 'update';
  entity: Entity;
  data: Record<string, unknown>;
}

function checkIntent(value: unknown): Intent {
  const intent = value as { action?: unknown; entity?: unknown; data?: unknown } | null;
  if (
    !intent ||
    typeof intent !== 'object' ||
    typeof intent.action !== 'string' ||
    typeof intent.entity !== 'string' ||
    !intent.data ||
    typeof intent.data !== 'object'
  ) {
    throw new Error('Intent must have action, entity, and data.');
  }
  if (intent.action !== 'create' && intent.action !== 'update') throw new Error('Action must be create or update.');
  const entity = normalizeEntityName(intent.entity);
  if (!(ENTITIES as readonly string[]).includes(entity)) throw new Error(`Entity not supported: ${intent.entity}`);
  return { action: intent.action, entity: entity as Entity, data: intent.data as Record<string, unknown> };
}

export async function askAiCreateUpdate(
  text: string,
  options: { model?: string; lookups?: Lookups | null } = {},
): Promise<Intent> {
  const chat = chatFunction();
  if (!chat) throw new Error(SDK_MISSING);
  const messages: ChatMessage[] = [
    { role: 'system', content: dataEntryPrompt(options.lookups) },
    { role: 'user', content: text },
  ];
  const chatOptions = { model: options.model || undefined };
  const first = answerText(await chat(messages, chatOptions)).trim();
  if (!first) throw new Error('Empty response from AI.');
  let parsed: unknown;
  try {
    parsed = JSON.parse(stripCodeFences(first));
  } catch (firstFailure) {
    messages.push({ role: 'assistant', content: first }, { role: 'user', content: RETRY_REQUEST });
    const second = answerText(await chat(messages, chatOptions)).trim();
    if (!second) throw new Error(`Invalid JSON after retry. ${failureText(firstFailure)}`);
    parsed = JSON.parse(stripCodeFences(second));
  }
  return checkIntent(parsed);
}
