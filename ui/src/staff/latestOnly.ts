// Answers to a question that is asked again and again, such as a dialog's look-up: only the
// answer to the latest asking may be applied, so that an answer that comes late cannot
// overwrite what a later asking (or a clearing in between) has set.

/** Each call marks a new asking and returns whether that asking is still the latest. */
export function latestOnly(): () => () => boolean {
  let latest = 0;
  return () => {
    const mine = ++latest;
    return () => mine === latest;
  };
}
