// Ctrl/Cmd+T opens a new sale from anywhere except text fields.

declare global {
  interface Window {
    __openSalesModal?: unknown;
  }
}

export function isTextTarget(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA') return true;
  if (target instanceof HTMLElement && target.isContentEditable) return true;
  return target.closest('input, textarea, [contenteditable="true"]') !== null;
}

export function isNewSaleShortcut(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && event.key === 't' && !isTextTarget(event.target);
}

export function openSalesModal(): void {
  const open = window.__openSalesModal;
  if (typeof open === 'function') open();
}

/** Installs the listener; `currentPage` reads the page at the time of the key press. */
export function installNewSaleShortcut(currentPage: () => string, goToSales: () => void): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    if (!isNewSaleShortcut(event)) return;
    event.preventDefault();
    event.stopPropagation();
    if (currentPage() === 'sales') {
      openSalesModal();
    } else {
      goToSales();
      // Gives the sales screen time to appear and register its hook.
      setTimeout(openSalesModal, 150);
    }
  };
  window.addEventListener('keydown', onKeyDown, true);
  return () => window.removeEventListener('keydown', onKeyDown, true);
}
