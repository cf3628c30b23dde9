import type { ReactNode } from 'react';
import { motion } from 'framer-motion';

/** The full-height gradient with two slowly turning blurred circles behind the sign-in and connection forms. */
export default function AuthBackground({ children }: { children: ReactNode }) {
  return (
    <div
      dir="rtl"
      className="relative flex min-h-screen flex-col items-center justify-center overflow-hidden bg-gradient-to-br from-purple-50 via-blue-50 to-indigo-100 p-4 dark:from-gray-900 dark:via-gray-800 dark:to-gray-900"
    >
      <motion.div
        className="absolute -right-32 -top-32 h-96 w-96 rounded-full bg-purple-300/40 blur-3xl dark:bg-purple-900/30"
        animate={{ scale: [1, 1.2, 1], rotate: [0, 90, 0] }}
        transition={{ duration: 20, repeat: Infinity, ease: 'linear' }}
      />
      <motion.div
        className="absolute -bottom-32 -left-32 h-96 w-96 rounded-full bg-blue-300/40 blur-3xl dark:bg-blue-900/30"
        animate={{ scale: [1.2, 1, 1.2], rotate: [90, 0, 90] }}
        transition={{ duration: 25, repeat: Infinity, ease: 'linear' }}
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
      transition={{ duration: 0.5 }}
      className="w-full max-w-md rounded-3xl bg-white/80 p-8 shadow-2xl backdrop-blur-xl dark:bg-gray-800/80"
    >
      {children}
    </motion.div>
  );
}
