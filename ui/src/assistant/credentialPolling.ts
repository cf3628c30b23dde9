// Keeps the AI service's credentials fresh while the window is open.
// The assistant has no credential loader yet, so there is nothing to poll.

/** Starts polling every `intervalMs`; the returned function stops it. */
export function startAiCredentialPolling(intervalMs: number): () => void {
  void intervalMs;
  return () => undefined;
}
