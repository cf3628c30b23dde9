import { useEffect, useState } from 'react';
import { motion } from 'framer-motion';
import { getVersion } from '../../commands/plugins';

export default function Footer({ className = '' }: { className?: string }) {
  const [version, setVersion] = useState('');

  useEffect(() => {
    let live = true;
    getVersion()
      .then((v) => live && setVersion(v ?? ''))
      .catch(() => live && setVersion(''));
    return () => {
      live = false;
    };
  }, []);

  return (
    <motion.footer
      dir="rtl"
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      transition={{ delay: 0.5, duration: 0.2 }}
      className={`mt-auto border-t border-gray-200 pb-4 pt-8 text-center text-sm text-gray-500 dark:border-gray-700 dark:text-gray-400 ${className}`}
    >
      {version && (
        <p>
          <span className="font-semibold">Korvel</span> نسخه {version}
        </p>
      )}
    </motion.footer>
  );
}
