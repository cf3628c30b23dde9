// Turns a request in plain words into a report: a conversation with the AI service that
// answers its tool calls until it gives a report in the agreed JSON form.
import { SYSTEM_PROMPT } from './aiPrompt';
import { describeTableTool, runQueryTool, TOOL_DEFINITIONS } from './aiTools';
import { stripCodeFences } from './codeFences';
import { answerText, chatFunction, failureText, SDK_MISSING, type ChatAnswer, type ChatMessage, type ToolCall } from '../aiChat';

export { SDK_MISSING, type ChatMessage };

export interface ReportTable {
  columns: { key: string; label: string }[];
  rows: Record<string, unknown>[];
}
export interface ReportChart {
  type: 'line' | 'bar' | 'area' | 'pie' | 'donut';
  categories?: string[];
  series?: { name: string; data: number[] }[];
  labels?: string[];
}
export interface ReportSection {
  type: 'table' | 'chart';
  title?: string;
  table?: ReportTable;
  chart?: ReportChart;
}
export interface AiReport {
  title: string;
  summary?: string;
  sections: ReportSection[];
}

const REFINE = 'بر اساس گزارش قبلی، این تغییر را اعمال کن: ';
const RETRY = 'پاسخ قبلی JSON معتبر نبود. فقط آبجکت JSON را بدون markdown یا متن اضافه برگردان.';

const toolCalls = (answer: ChatAnswer) => (typeof answer === 'object' && answer?.message?.tool_calls) || [];

function parseArguments(text: string | undefined): Record<string, unknown> {
  if (!text) return {};
  try {
    const parsed: unknown = JSON.parse(text);
    return parsed && typeof parsed === 'object' ? (parsed as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

async function runTool(call: ToolCall): Promise<string> {
  const args = parseArguments(call.function?.arguments);
  switch (call.function?.name) {
    case 'run_query':
      return runQueryTool(args);
    case 'describe_table':
      return describeTableTool(args);
    default:
      return JSON.stringify({ error: `Unknown tool: ${call.function?.name}` });
  }
}

/** The report in a final answer, or the reason it is none. */
function readReport(text: string): AiReport {
  const report: unknown = JSON.parse(stripCodeFences(text));
  const candidate = report as Partial<AiReport> | null;
  if (!candidate || typeof candidate !== 'object' || typeof candidate.title !== 'string' || !Array.isArray(candidate.sections)) {
    throw new Error('Report must have title and sections array.');
  }
  return candidate as AiReport;
}

export interface ReportOptions {
  previousMessages?: ChatMessage[];
  refinementText?: string;
  model?: string;
}

export async function generateAiReport(
  prompt: string,
  options: ReportOptions = {},
): Promise<{ report: AiReport; messages: ChatMessage[] }> {
  const chat = chatFunction();
  if (!chat) throw new Error(SDK_MISSING);
  const { previousMessages, refinementText, model } = options;
  const messages: ChatMessage[] =
    Array.isArray(previousMessages) && previousMessages.length > 0 && refinementText
      ? [...previousMessages, { role: 'user', content: REFINE + refinementText }]
      : [
          { role: 'system', content: SYSTEM_PROMPT },
          { role: 'user', content: prompt },
        ];
  const chatOptions: Record<string, unknown> = { tools: TOOL_DEFINITIONS };
  if (model) chatOptions.model = model;

  let answer = await chat(messages, chatOptions);
  for (let calls = toolCalls(answer); calls.length > 0; calls = toolCalls(answer)) {
    messages.push({ role: 'assistant', content: answerText(answer), tool_calls: calls });
    for (const call of calls) {
      messages.push({ role: 'tool', content: await runTool(call), tool_call_id: call.id });
    }
    answer = await chat(messages, chatOptions);
  }

  const first = answerText(answer).trim();
  if (!first) throw new Error('Empty response from AI.');
  let firstFailure: unknown;
  try {
    const report = readReport(first);
    messages.push({ role: 'assistant', content: first });
    return { report, messages };
  } catch (failure) {
    firstFailure = failure;
  }

  messages.push({ role: 'assistant', content: first });
  messages.push({ role: 'user', content: RETRY });
  const second = answerText(await chat(messages, chatOptions)).trim();
  if (!second) throw new Error(`Invalid report JSON: ${failureText(firstFailure)}. Raw: ${first.slice(0, 500)}`);
  try {
    const report = readReport(second);
    messages.push({ role: 'assistant', content: second });
    return { report, messages };
  } catch (failure) {
    throw new Error(`Invalid report JSON after retry: ${failureText(failure)}. Raw: ${second.slice(0, 500)}`);
  }
}
