import { useState, type MouseEvent, type ReactNode } from 'react';
import { MotionConfig, motion, useMotionValue, useSpring, useTransform } from 'framer-motion';
import { ChevronLeft } from 'lucide-react';
import { useMotionRest } from '../motion/useMotionRest';
import { gestureTransition } from './gesture';

export type PageHeaderVariant = 'primary' | 'secondary' | 'danger' | 'warning';

export interface PageHeaderAction {
  label: string;
  onClick: () => void;
  variant?: PageHeaderVariant;
  icon?: ReactNode;
  className?: string;
}

export interface PageHeaderProps {
  title: string;
  onBack?: () => void;
  backLabel?: string;
  actions?: PageHeaderAction[];
  children?: ReactNode;
}

const variants: Record<PageHeaderVariant, string> = {
  primary:
    'from-violet-600 via-purple-600 to-fuchsia-600 hover:from-violet-700 hover:via-purple-700 hover:to-fuchsia-700 dark:from-violet-500 dark:via-purple-500 dark:to-fuchsia-500 dark:hover:from-violet-400 dark:hover:via-purple-400 dark:hover:to-fuchsia-400',
  secondary:
    'from-slate-600 via-gray-600 to-zinc-600 hover:from-slate-700 hover:via-gray-700 hover:to-zinc-700 dark:from-slate-500 dark:via-gray-500 dark:to-zinc-500 dark:hover:from-slate-400 dark:hover:via-gray-400 dark:hover:to-zinc-400',
  danger:
    'from-rose-600 via-pink-600 to-red-600 hover:from-rose-700 hover:via-pink-700 hover:to-red-700 dark:from-rose-500 dark:via-pink-500 dark:to-red-500 dark:hover:from-rose-400 dark:hover:via-pink-400 dark:hover:to-red-400',
  warning:
    'from-amber-600 via-orange-600 to-yellow-600 hover:from-amber-700 hover:via-orange-700 hover:to-yellow-700 dark:from-amber-500 dark:via-orange-500 dark:to-yellow-500 dark:hover:from-amber-400 dark:hover:via-orange-400 dark:hover:to-yellow-400',
};

const overshoot = [0.34, 1.56, 0.64, 1] as const;
const gradientText =
  'bg-gradient-to-r from-purple-600 via-blue-600 to-indigo-600 bg-clip-text text-transparent dark:from-purple-300 dark:via-blue-300 dark:to-indigo-300';
// Four stops need a gradient of their own: the gradient utilities carry a single middle colour.
const titleGradient =
  'bg-[linear-gradient(to_right,var(--color-purple-600),var(--color-blue-600),var(--color-indigo-600),var(--color-purple-600))] bg-clip-text text-transparent dark:bg-[linear-gradient(to_right,var(--color-purple-300),var(--color-blue-300),var(--color-indigo-300),var(--color-purple-300))]';
const titleBar =
  'bg-[linear-gradient(to_right,var(--color-purple-500),var(--color-blue-500),var(--color-indigo-500),var(--color-purple-500))] dark:bg-[linear-gradient(to_right,var(--color-purple-400),var(--color-blue-400),var(--color-indigo-400),var(--color-purple-400))]';

function BackButton({ label, onBack }: { label: string; onBack: () => void }) {
  return (
    <motion.div
      className="mb-10"
      initial={{ opacity: 0, x: -50, scale: 0.9 }}
      animate={{ opacity: 1, x: 0, scale: 1 }}
      transition={{ type: 'spring', stiffness: 100 }}
    >
      <motion.button
        type="button"
        onClick={onBack}
        whileHover={{ scale: 1.03, x: -5 }}
        whileTap={{ scale: 0.97 }}
        className="group relative flex items-center gap-3 overflow-hidden rounded-3xl border-2 border-gray-200 bg-white/80 px-7 py-4 shadow-2xl backdrop-blur-xl hover:border-purple-400 dark:border-gray-700 dark:bg-gray-900/80"
      >
        <span
          aria-hidden
          className="forever while-hovered header-sweep pointer-events-none absolute inset-y-0 left-0 w-[400%] bg-gradient-to-r from-purple-500/0 via-purple-500/10 to-purple-500/0 opacity-0 transition-opacity group-hover:opacity-100"
          style={{ backgroundSize: '50% 100%' }}
        />
        <span
          aria-hidden
          className="absolute inset-y-0 w-full -translate-x-[200%] -skew-x-12 bg-gradient-to-r from-transparent via-white/40 to-transparent transition-transform duration-[800ms] ease-in-out group-hover:translate-x-[200%]"
        />
        {[0, 1, 2].map((n) => (
          <span
            key={n}
            aria-hidden
            className="forever header-back-dot absolute h-2 w-2 rounded-full bg-purple-400/30"
            style={{ left: `${20 + n * 30}%`, top: '50%', animationDuration: `${3 + n}s`, animationDelay: `${0.5 * n}s` }}
          />
        ))}
        <span className="relative">
          <span aria-hidden className="forever header-chevron-glow absolute -inset-1" />
          <span className="forever header-chevron relative block">
            <ChevronLeft size={24} strokeWidth={3} className="text-purple-600 dark:text-purple-400" />
          </span>
        </span>
        <span className={`relative text-lg font-extrabold ${gradientText}`}>{label}</span>
      </motion.button>
    </motion.div>
  );
}

// Named gestures, so that hovering anywhere on the button also turns its icon.
const actionGestures = {
  hover: { scale: 1.08, y: -4, rotateY: 5, transition: gestureTransition },
  tap: { scale: 0.95, transition: gestureTransition },
};
const iconGestures = { hover: { rotate: [-10, 10, -10, 0], scale: 1.2, transition: { duration: 0.5 } } };

function ActionButton({ action, index }: { action: PageHeaderAction; index: number }) {
  const [ripples, setRipples] = useState(0);
  return (
    <motion.button
      type="button"
      onClick={action.onClick}
      onPointerDown={() => setRipples((n) => n + 1)}
      initial={{ opacity: 0, scale: 0.8, y: 20 }}
      animate={{ opacity: 1, scale: 1, y: 0 }}
      transition={{ type: 'spring', stiffness: 200, delay: 0.4 + 0.1 * index }}
      variants={actionGestures}
      whileHover="hover"
      whileTap="tap"
      className={`group relative flex items-center gap-3 overflow-hidden rounded-2xl bg-gradient-to-br px-8 py-4 text-base font-extrabold tracking-wide text-white shadow-2xl hover:ring-2 hover:ring-white/20 ${
        variants[action.variant ?? 'primary']
      } ${action.className ?? ''}`}
    >
      <span
        aria-hidden
        className="forever while-hovered header-shimmer pointer-events-none absolute left-0 top-0 h-[200%] w-[200%] bg-gradient-to-br from-white/0 via-white/20 to-white/0 opacity-0 transition-opacity group-hover:opacity-100"
      />
      {ripples > 0 && (
        <motion.span
          key={ripples}
          aria-hidden
          className="pointer-events-none absolute inset-0 m-auto aspect-square w-full rounded-full"
          style={{ background: 'radial-gradient(circle, rgba(255,255,255,0.4) 0%, rgba(255,255,255,0) 70%)' }}
          initial={{ scale: 0, opacity: 0.6 }}
          animate={{ scale: 2.5, opacity: 0 }}
          transition={{ duration: 0.6 }}
        />
      )}
      {action.icon && (
        <motion.span variants={iconGestures}>
          {action.icon}
        </motion.span>
      )}
      <span>{action.label}</span>
    </motion.button>
  );
}

export default function PageHeader({ title, onBack, backLabel = 'بازگشت به داشبورد', actions = [], children }: PageHeaderProps) {
  useMotionRest();
  const x = useMotionValue(0);
  const y = useMotionValue(0);
  const springX = useSpring(x, { stiffness: 500, damping: 100 });
  const springY = useSpring(y, { stiffness: 500, damping: 100 });
  const rotateX = useTransform(springY, [-0.5, 0.5], ['17.5deg', '-17.5deg']);
  const rotateY = useTransform(springX, [-0.5, 0.5], ['-17.5deg', '17.5deg']);

  const tilt = (event: MouseEvent<HTMLDivElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    x.set((event.clientX - box.left) / box.width - 0.5);
    y.set((event.clientY - box.top) / box.height - 0.5);
  };
  const flatten = () => {
    x.set(0);
    y.set(0);
  };

  return (
    <MotionConfig reducedMotion="user">
      <div dir="rtl">
        {onBack && <BackButton label={backLabel} onBack={onBack} />}
        <motion.div
          className="mb-12 flex flex-col gap-8 md:flex-row md:items-center md:justify-between"
          initial={{ opacity: 0, y: -30 }}
          animate={{ opacity: 1, y: 0 }}
          transition={{ duration: 0.7, ease: overshoot }}
        >
          {/* The title keeps to one line; the actions beside it wrap onto further rows instead. */}
          <motion.div
            className="relative shrink-0 whitespace-nowrap"
            onMouseMove={tilt}
            onMouseLeave={flatten}
            style={{ rotateX, rotateY, transformStyle: 'preserve-3d' }}
          >
            {[0, 1, 2, 3, 4].map((n) => (
              <span
                key={n}
                aria-hidden
                className="forever header-title-dot absolute h-2 w-2 rounded-full bg-gradient-to-br from-purple-400 to-blue-400"
                style={{ left: n * 20, top: 0, animationDuration: `${2 + 0.3 * n}s`, animationDelay: `${0.8 + 0.2 * n}s` }}
              />
            ))}
            {/* The blur is painted once inside; only the wrapper's opacity moves. */}
            <div aria-hidden className="forever header-title-glow absolute inset-0">
              <h1 className={`text-2xl font-black blur-xl ${titleGradient}`}>{title}</h1>
            </div>
            <h1 aria-hidden className={`absolute inset-0 text-2xl font-black opacity-30 blur-md dark:opacity-40 ${titleGradient}`}>
              {title}
            </h1>
            <motion.h1
              className={`relative text-2xl font-black ${titleGradient}`}
              style={{ transform: 'translateZ(50px)' }}
              initial={{ opacity: 0, scale: 0.9, y: 20 }}
              animate={{ opacity: 1, scale: 1, y: 0 }}
              transition={{ duration: 0.8, delay: 0.2, ease: overshoot }}
            >
              {title}
            </motion.h1>
            {/* Grows by scale from its left end: a width that changes would lay the page out anew each frame. */}
            <motion.div
              className={`absolute -bottom-4 left-0 h-1.5 w-full origin-left rounded-full shadow-lg shadow-purple-500/50 ${titleBar}`}
              initial={{ scaleX: 0, opacity: 0 }}
              animate={{ scaleX: 1, opacity: 1 }}
              transition={{ duration: 1, delay: 0.5, ease: 'easeOut' }}
            />
          </motion.div>
          {(actions.length > 0 || children) && (
            <motion.div
              className="flex flex-wrap items-center gap-4"
              initial={{ opacity: 0, x: 30, scale: 0.9 }}
              animate={{ opacity: 1, x: 0, scale: 1 }}
              transition={{ duration: 0.6, delay: 0.3, ease: overshoot }}
            >
              {actions.map((action, i) => (
                <ActionButton key={`${action.label}-${i}`} action={action} index={i} />
              ))}
              {children}
            </motion.div>
          )}
        </motion.div>
      </div>
    </MotionConfig>
  );
}
