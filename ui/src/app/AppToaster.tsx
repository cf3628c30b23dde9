import { Toaster } from 'react-hot-toast';

/** Every toast of the interface appears here. */
export default function AppToaster() {
  return (
    <Toaster
      position="top-center"
      containerClassName="korvel-toasts"
      toastOptions={{
        duration: 4000,
        style: { background: '#363636', color: '#fff' },
        success: { duration: 3000, iconTheme: { primary: '#10b981', secondary: '#fff' } },
        error: { duration: 4000, iconTheme: { primary: '#ef4444', secondary: '#fff' } },
      }}
    />
  );
}
