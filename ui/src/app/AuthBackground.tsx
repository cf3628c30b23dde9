import type { ReactNode } from 'react';
import { motion } from 'framer-motion';

/**
 * The full-height gradient with two large soft circles behind the sign-in and connection
 * forms. The circles are radial gradients painted once (a blur filter would be worked out
 * anew on every frame); they swell and turn into place as the screen appears and then rest,
 * so a screen nobody touches draws nothing.
 */
export default function AuthBackground({ children }: { children: ReactNode }) {
  return (
    <div
      dir="rtl"
      className="relative flex min-h-screen flex-col items-center justify-center overflow-hidden bg-gradient-to-br from-purple-50 via-blue-50 to-indigo-100 p-4 dark:from-gray-900 dark:via-gray-800 dark:to-gray-900"
    >
      <div
        aria-hidden
        className="auth-glow auth-glow-purple auth-glow-enter -right-64 -top-64"
      />
      <div
        aria-hidden
        className="auth-glow auth-glow-blue auth-glow-enter-late -bottom-64 -left-64"
      />
      <div className="relative z-10 flex w-full flex-col items-center">{children}</div>
    </div>
  );
}

/** The translucent card in the middle of the background. */
export function AuthCard({ children }: { children: ReactNode }) {
  return (
    <motion.div
      initial={{ opacity: 0, y: 20 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ duration: 0.35 }}
      className="w-full max-w-md rounded-3xl bg-white/85 p-8 shadow-2xl dark:bg-gray-800/85"
    >
      {children}
    </motion.div>
  );
}
