import { Toaster } from 'react-hot-toast';
import { paintedOnCpu } from '../kit/motion/motionRest';

/** Every toast of the interface appears here. */
export default function AppToaster() {
  return (
    <Toaster
      position="top-center"
      containerClassName="korvel-toasts"
      toastOptions={{
        duration: 4000,
        // Where the processor composes every frame, a toast leaves in one step when its time
        // is up: its leave animation jumps to the end there anyway, and each later step would
        // repaint the window. (Zero counts as unset for the toaster, hence one millisecond.)
        removeDelay: paintedOnCpu() ? 1 : undefined,
        style: { background: '#363636', color: '#fff' },
        success: { duration: 3000, iconTheme: { primary: '#10b981', secondary: '#fff' } },
        error: { duration: 4000, iconTheme: { primary: '#ef4444', secondary: '#fff' } },
      }}
    />
  );
}
