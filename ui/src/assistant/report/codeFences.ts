// An AI answer is read as the content of its first code fence, or as the whole text.

export function stripCodeFences(text: string): string {
  const fenced = /```(?:json)?([\s\S]*?)```/.exec(text);
  return (fenced ? fenced[1] : text).trim();
}
