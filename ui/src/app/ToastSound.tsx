import { useEffect } from 'react';
import { playNotificationSound } from './sounds';

/** Plays the notification tone once for each toast that appears. */
export default function ToastSound() {
  useEffect(() => {
    let observer: MutationObserver | undefined;
    const start = setTimeout(() => {
      const container = document.querySelector('.korvel-toasts') ?? document.body;
      observer = new MutationObserver((mutations) => {
        for (const mutation of mutations) {
          mutation.addedNodes.forEach((node) => {
            if (node instanceof Element && (node.matches('[role="status"]') || node.querySelector('[role="status"]'))) {
              playNotificationSound();
            }
          });
        }
      });
      observer.observe(container, { childList: true, subtree: true });
    }, 100);
    return () => {
      clearTimeout(start);
      observer?.disconnect();
    };
  }, []);
  return null;
}
