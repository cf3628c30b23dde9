// Every press of a button or link in the document clicks.
import { playClickSound } from './sounds';

export function isClickable(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target.closest('button, a') || target.getAttribute('role') === 'button') return true;
  return target instanceof HTMLElement && typeof target.onclick === 'function';
}

export function installClickSound(): () => void {
  const onClick = (event: MouseEvent) => {
    if (isClickable(event.target)) playClickSound();
  };
  document.addEventListener('click', onClick);
  return () => document.removeEventListener('click', onClick);
}
