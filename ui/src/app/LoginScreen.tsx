import { useState, type FormEvent, type ReactNode } from 'react';
import { AnimatePresence, motion } from 'framer-motion';
import toast from 'react-hot-toast';
import { ArrowLeftRight, CheckCircle, Lock, LogIn, Mail, User as UserIcon, UserPlus } from 'lucide-react';
import { ensureDatabase } from '../kit/tableSetup';
import { initUsersTable } from '../commands/tables';
import { loginUser, registerUser } from '../commands/users';
import type { User } from '../commands/types';
import AuthBackground, { AuthCard } from './AuthBackground';
import Footer from '../kit/components/Footer';
import { entranceSpring } from '../kit/motion/entrance';

const translations = {
  login: {
    title: 'خوش آمدید',
    subtitle: 'به حساب کاربری خود وارد شوید',
    username: 'نام کاربری',
    password: 'رمز عبور',
    submit: 'ورود',
    processing: 'در حال پردازش...',
    switchText: 'حساب کاربری ندارید؟ ثبت نام کنید',
  },
  signup: {
    title: 'ایجاد حساب کاربری',
    subtitle: 'برای شروع ثبت نام کنید',
    username: 'نام کاربری',
    email: 'ایمیل',
    password: 'رمز عبور',
    confirmPassword: 'تأیید رمز عبور',
    submit: 'ثبت نام',
    processing: 'در حال پردازش...',
    switchText: 'قبلاً حساب کاربری دارید؟ وارد شوید',
  },
  errors: {
    passwordMismatch: 'رمزهای عبور مطابقت ندارند',
    passwordTooShort: 'رمز عبور باید حداقل ۶ کاراکتر باشد',
    invalidCredentials: 'نام کاربری یا رمز عبور نامعتبر است',
    registrationFailed: 'ثبت نام با خطا مواجه شد',
    generalError: 'خطایی رخ داد',
  },
  success: {
    loginSuccess: 'با موفقیت وارد شدید',
    registrationSuccess: 'حساب کاربری با موفقیت ایجاد شد',
  },
  placeholders: {
    username: 'نام کاربری خود را وارد کنید',
    email: 'ایمیل خود را وارد کنید',
    password: 'رمز عبور خود را وارد کنید',
    confirmPassword: 'رمز عبور را تأیید کنید',
  },
};

interface FieldProps {
  label: string;
  type: string;
  value: string;
  placeholder: string;
  icon: ReactNode;
  onChange: (value: string) => void;
  delay: number;
}

function Field({ label, type, value, placeholder, icon, onChange, delay }: FieldProps) {
  return (
    <motion.div initial={{ opacity: 0, x: 20 }} animate={{ opacity: 1, x: 0 }} transition={{ ...entranceSpring, delay }}>
      <label className="mb-2 block text-sm font-medium text-gray-700 dark:text-gray-300">{label}</label>
      <motion.div className="relative" whileFocus={{ scale: 1.02 }}>
        <span className="absolute right-3 top-1/2 -translate-y-1/2 text-gray-400">{icon}</span>
        <motion.input
          type={type}
          required
          value={value}
          placeholder={placeholder}
          onChange={(e) => onChange(e.target.value)}
          whileFocus={{ scale: 1.02 }}
          className="w-full rounded-xl border border-gray-300 bg-white/70 py-3 pl-4 pr-11 text-gray-900 focus:border-purple-500 focus:outline-none focus:ring-2 focus:ring-purple-500/30 dark:border-gray-600 dark:bg-gray-700/70 dark:text-white"
        />
      </motion.div>
    </motion.div>
  );
}

/** A field that only registration shows; it folds in and out with the mode. */
function SignupField({ shown, ...field }: Omit<FieldProps, 'delay'> & { shown: boolean }) {
  return (
    <AnimatePresence>
      {shown && (
        <motion.div
          initial={{ height: 0, opacity: 0 }}
          animate={{ height: 'auto', opacity: 1 }}
          exit={{ height: 0, opacity: 0 }}
          transition={{ duration: 0.3 }}
          className="overflow-hidden"
        >
          <Field {...field} delay={0} />
        </motion.div>
      )}
    </AnimatePresence>
  );
}

export default function LoginScreen({ onLoginSuccess }: { onLoginSuccess: (user: User) => void }) {
  const [signup, setSignup] = useState(false);
  const [username, setUsername] = useState('');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [confirmPassword, setConfirmPassword] = useState('');
  const [busy, setBusy] = useState(false);
  const t = signup ? translations.signup : translations.login;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    try {
      await ensureDatabase();
      try {
        await initUsersTable();
      } catch (err) {
        console.error('Table initialization:', err);
      }
      if (!signup) {
        const answer = await loginUser(username, password);
        if (answer.success && answer.user) {
          const user = answer.user;
          toast.success(translations.success.loginSuccess);
          setTimeout(() => onLoginSuccess(user), 500);
        } else {
          toast.error(answer.message || translations.errors.invalidCredentials);
        }
        return;
      }
      if (password !== confirmPassword) {
        toast.error(translations.errors.passwordMismatch);
        return;
      }
      if (Array.from(password).length < 6) {
        toast.error(translations.errors.passwordTooShort);
        return;
      }
      const answer = await registerUser(username, email, password);
      if (answer.success && answer.user) {
        const user = answer.user;
        toast.success(translations.success.registrationSuccess);
        setTimeout(() => onLoginSuccess(user), 1000);
      } else {
        toast.error(answer.message || translations.errors.registrationFailed);
      }
    } catch (err) {
      const text = typeof err === 'string' ? err : err instanceof Error ? err.message : '';
      toast.error(text || translations.errors.generalError);
    } finally {
      setBusy(false);
    }
  };

  const switchMode = () => {
    setSignup((s) => !s);
    setPassword('');
    setConfirmPassword('');
  };

  return (
    <AuthBackground>
      <AuthCard>
        <div className="mb-8 text-center">
          <motion.div
            initial={{ scale: 0 }}
            animate={{ scale: 1 }}
            transition={{ type: 'spring', duration: 0.45, bounce: 0.35 }}
            className="mx-auto mb-4 flex h-16 w-16 items-center justify-center rounded-2xl bg-gradient-to-br from-purple-600 to-blue-600 shadow-lg"
          >
            <Lock className="text-white" size={32} />
          </motion.div>
          <AnimatePresence mode="wait">
            <motion.div
              key={signup ? 'signup' : 'login'}
              initial={{ opacity: 0, y: -10 }}
              animate={{ opacity: 1, y: 0 }}
              exit={{ opacity: 0, y: 10 }}
              transition={{ duration: 0.3 }}
            >
              <h1 className="bg-gradient-to-r from-purple-600 to-blue-600 bg-clip-text text-3xl font-bold text-transparent">
                {t.title}
              </h1>
              <p className="mt-2 text-gray-600 dark:text-gray-400">{t.subtitle}</p>
            </motion.div>
          </AnimatePresence>
        </div>

        <form onSubmit={submit} className="space-y-5">
          <Field
            label={t.username}
            type="text"
            value={username}
            placeholder={translations.placeholders.username}
            icon={<UserIcon size={20} />}
            onChange={setUsername}
            delay={0.1}
          />
          <SignupField
            shown={signup}
            label={translations.signup.email}
            type="email"
            value={email}
            placeholder={translations.placeholders.email}
            icon={<Mail size={20} />}
            onChange={setEmail}
          />
          <Field
            label={t.password}
            type="password"
            value={password}
            placeholder={translations.placeholders.password}
            icon={<Lock size={20} />}
            onChange={setPassword}
            delay={0.2}
          />
          <SignupField
            shown={signup}
            label={translations.signup.confirmPassword}
            type="password"
            value={confirmPassword}
            placeholder={translations.placeholders.confirmPassword}
            icon={<CheckCircle size={20} />}
            onChange={setConfirmPassword}
          />
          <motion.button
            type="submit"
            disabled={busy}
            whileHover={{ scale: busy ? 1 : 1.02 }}
            whileTap={{ scale: busy ? 1 : 0.98 }}
            className="flex w-full items-center justify-center gap-2 rounded-xl bg-gradient-to-r from-purple-600 to-blue-600 py-3 font-semibold text-white shadow-lg disabled:cursor-not-allowed disabled:opacity-70"
          >
            {busy ? (
              <>
                <span className="h-5 w-5 animate-spin rounded-full border-2 border-white border-t-transparent" />
                {t.processing}
              </>
            ) : (
              <>
                {signup ? <UserPlus size={20} /> : <LogIn size={20} />}
                {t.submit}
              </>
            )}
          </motion.button>
        </form>

        <div className="my-6 flex items-center gap-3">
          <div className="h-px flex-1 bg-gray-300 dark:bg-gray-600" />
          <span className="text-sm text-gray-500 dark:text-gray-400">یا</span>
          <div className="h-px flex-1 bg-gray-300 dark:bg-gray-600" />
        </div>
        <button
          type="button"
          onClick={switchMode}
          className="flex w-full items-center justify-center gap-2 text-sm font-medium text-purple-600 hover:text-purple-700 dark:text-purple-400"
        >
          <ArrowLeftRight size={16} />
          {t.switchText}
        </button>
      </AuthCard>
      <Footer className="mt-6 w-full max-w-md" />
    </AuthBackground>
  );
}
