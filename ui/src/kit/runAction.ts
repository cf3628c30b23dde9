import toast from 'react-hot-toast';

/** One press on a screen: the command it sends, the texts it answers with, and what follows. */
export interface Action<T> {
  /** Why the form cannot be sent; when set it is shown and nothing else happens. */
  problem?: string | null;
  /** Held true for the whole action, what follows the success included. */
  busy?: (busy: boolean) => void;
  work: () => Promise<T>;
  /** Shown as soon as the command succeeds, before what follows it. */
  success?: string;
  /** Shown when the command or what follows it fails; a function may prefer the command's own text. */
  failure: string | ((err: unknown) => string);
  /** Leads the console line of a failure; without it the failure is only shown. */
  logAs?: string;
  /** Runs after the success text: closing the dialog, reloading the list. */
  after?: (result: T) => unknown;
}

/** Runs the action and answers whether it went through; a failure is shown and logged, never thrown. */
export async function runAction<T>({ problem, busy, work, success, failure, logAs, after }: Action<T>): Promise<boolean> {
  if (problem) {
    toast.error(problem);
    return false;
  }
  busy?.(true);
  try {
    const result = await work();
    if (success) toast.success(success);
    await after?.(result);
    return true;
  } catch (err) {
    toast.error(typeof failure === 'function' ? failure(err) : failure);
    if (logAs) console.error(logAs, err);
    return false;
  } finally {
    busy?.(false);
  }
}
