import { useEffect, useState, type FormEvent, type ReactNode } from 'react';
import { motion } from 'framer-motion';
import toast from 'react-hot-toast';
import { Camera, Lock, Save, Shield, User as UserIcon } from 'lucide-react';
import type { User } from '../commands/types';
import Footer from '../kit/components/Footer';
import { runAction } from '../kit/runAction';
import { getUserById, toSessionUser, updateProfile, type AppUser } from './userData';
import { checkPasswordChange, profileTexts as t, type PasswordFields } from './profileTexts';
import { roleName } from './usersTexts';
import { pickImage } from '../kit/imageFile';
import { faDate } from '../kit/faDate';
import { BackButton, BusyButton, CancelButton, PageSpinner, pageBackground, PicturePicker, RemovablePicture, TextField } from '../kit/formParts';
import { Ltr } from '../kit/components/Ltr';

interface ProfilePageProps {
  userId: number;
  onBack: () => void;
  onProfileUpdate: (user: User) => void;
}

interface ProfileForm {
  username: string;
  email: string;
  full_name: string;
  phone: string;
  profile_picture: string | null;
}

const noPasswords: PasswordFields = { currentPassword: '', newPassword: '', confirmPassword: '' };

const errorText = (err: unknown) => (err instanceof Error ? err.message : String(err));

function formOf(user: AppUser): ProfileForm {
  return {
    username: user.username,
    email: user.email,
    full_name: user.full_name || '',
    phone: user.phone || '',
    profile_picture: user.profile_picture || null,
  };
}

function Section({ icon, title, subtitle, children, aside }: { icon: ReactNode; title: string; subtitle: string; children: ReactNode; aside?: ReactNode }) {
  return (
    <section className="rounded-3xl bg-white p-8 shadow-xl dark:bg-gray-800">
      <div className="mb-6 flex items-center justify-between gap-4">
        <div className="flex items-center gap-3">
          <span className="flex h-12 w-12 items-center justify-center rounded-xl bg-gradient-to-br from-purple-500 to-blue-500 text-white">{icon}</span>
          <div>
            <h2 className="text-xl font-bold text-gray-900 dark:text-white">{title}</h2>
            <p className="text-sm text-gray-500 dark:text-gray-400">{subtitle}</p>
          </div>
        </div>
        {aside}
      </div>
      {children}
    </section>
  );
}

/** The signed-in user's own account: personal details, picture and password. */
export default function ProfilePage({ userId, onBack, onProfileUpdate }: ProfilePageProps) {
  const [user, setUser] = useState<AppUser | null>(null);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [form, setForm] = useState<ProfileForm>({ username: '', email: '', full_name: '', phone: '', profile_picture: null });
  const [passwordOpen, setPasswordOpen] = useState(false);
  const [passwords, setPasswords] = useState<PasswordFields>(noPasswords);

  useEffect(() => {
    let live = true;
    setLoading(true);
    getUserById(userId)
      .then((found) => {
        if (!live || !found) return;
        setUser(found);
        setForm(formOf(found));
      })
      .catch((err) => {
        toast.error(t.errors.fetch);
        console.error('Error loading user:', err);
      })
      .finally(() => live && setLoading(false));
    return () => {
      live = false;
    };
  }, [userId]);

  const set = <K extends keyof ProfileForm>(key: K, value: ProfileForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const setPassword = (key: keyof PasswordFields, value: string) => setPasswords((p) => ({ ...p, [key]: value }));

  const choosePicture = async (file: File | undefined) => {
    const picture = await pickImage(file);
    if (picture) set('profile_picture', picture);
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    return runAction({
      problem: checkPasswordChange(passwordOpen, passwords),
      busy: setSaving,
      work: async () => {
        // Emptied fields are sent empty, so that clearing the full name, phone or picture clears it.
        const saved = await updateProfile(userId, {
          username: form.username,
          email: form.email,
          full_name: form.full_name,
          phone: form.phone,
          profile_picture: form.profile_picture ?? '',
          ...(passwordOpen ? { currentPassword: passwords.currentPassword, newPassword: passwords.newPassword } : {}),
        });
        if (saved) {
          setUser(saved);
          onProfileUpdate(toSessionUser(saved));
        }
      },
      success: t.success.updated,
      failure: (err) => (errorText(err) === 'Current password is incorrect' ? t.errors.incorrectPassword : t.errors.update),
      logAs: 'Error updating profile:',
      after: () => {
        setPasswords(noPasswords);
        setPasswordOpen(false);
      },
    });
  };

  if (loading) {
    return <PageSpinner />;
  }

  if (!user) {
    return (
      <div dir="rtl" className="flex min-h-screen flex-col items-center justify-center gap-4 bg-gray-50 dark:bg-gray-900">
        <p className="text-lg text-gray-700 dark:text-gray-200">کاربر یافت نشد</p>
        <button type="button" onClick={onBack} className="rounded-xl bg-purple-600 px-6 py-3 font-semibold text-white">
          بازگشت
        </button>
      </div>
    );
  }

  const banner = form.profile_picture || user.profile_picture;
  const passwordInput = (key: keyof PasswordFields) => (
    <TextField label={t[key]} dir="ltr" type="password" value={passwords[key]} placeholder={t.placeholders[key]} onChange={(v) => setPassword(key, v)} />
  );

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-5xl flex-1">
        <BackButton label="بازگشت به داشبورد" onBack={onBack} />

        <motion.div
          initial={{ opacity: 0, y: -20 }}
          animate={{ opacity: 1, y: 0 }}
          className="mb-8 flex items-center gap-6 rounded-3xl bg-gradient-to-r from-purple-600 to-blue-600 p-8 text-white shadow-2xl"
        >
          {banner ? (
            <img src={banner} alt={user.username} className="h-24 w-24 rounded-full object-cover ring-4 ring-white/40" />
          ) : (
            <span className="flex h-24 w-24 items-center justify-center rounded-full bg-white/20 text-4xl font-bold">{user.username.charAt(0).toUpperCase()}</span>
          )}
          <div>
            <h1 className="text-3xl font-black">{user.full_name || user.username}</h1>
            <p className="text-white/80">
              <Ltr>@{user.username}</Ltr>
            </p>
            <div className="mt-2 flex flex-wrap gap-3 text-sm">
              <span className="rounded-full bg-white/20 px-3 py-1">{roleName(user.role)}</span>
              <span className="rounded-full bg-white/20 px-3 py-1">عضویت: {faDate(user.created_at)}</span>
            </div>
          </div>
        </motion.div>

        <form onSubmit={(e) => void submit(e)} className="space-y-8">
          <Section icon={<UserIcon size={24} />} title={t.personalInfo} subtitle="اطلاعات پایه خود را تنظیم کنید">
            <div className="mb-6">
              <span className="mb-2 block text-sm font-medium text-gray-700 dark:text-gray-300">{t.profilePicture}</span>
              {form.profile_picture ? (
                <RemovablePicture src={form.profile_picture} className="h-28 w-28 rounded-2xl" onRemove={() => set('profile_picture', null)} />
              ) : (
                <PicturePicker label={t.selectProfilePicture} icon={<Camera size={24} />} onFile={(file) => void choosePicture(file)} />
              )}
            </div>
            <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
              <TextField label={t.username} required dir="ltr" value={form.username} placeholder={t.placeholders.username} onChange={(v) => set('username', v)} />
              <TextField label={t.email} required dir="ltr" type="email" value={form.email} placeholder={t.placeholders.email} onChange={(v) => set('email', v)} />
              <TextField label={t.fullName} dir="rtl" value={form.full_name} placeholder={t.placeholders.fullName} onChange={(v) => set('full_name', v)} />
              <TextField label={t.phone} dir="ltr" type="tel" value={form.phone} placeholder={t.placeholders.phone} onChange={(v) => set('phone', v)} />
            </div>
          </Section>

          <Section
            icon={<Shield size={24} />}
            title={t.securityInfo}
            subtitle="رمز عبور خود را تغییر دهید"
            aside={
              <button
                type="button"
                onClick={() => setPasswordOpen((open) => !open)}
                className="flex items-center gap-2 rounded-xl bg-gray-100 px-4 py-2 font-semibold text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200"
              >
                <Lock size={16} />
                {passwordOpen ? t.cancel : t.changePassword}
              </button>
            }
          >
            {passwordOpen && (
              <>
                <p className="mb-4 text-sm text-gray-600 dark:text-gray-300">برای تغییر رمز عبور، ابتدا رمز عبور فعلی خود را وارد کنید</p>
                <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
                  {passwordInput('currentPassword')}
                  {passwordInput('newPassword')}
                  {passwordInput('confirmPassword')}
                </div>
              </>
            )}
          </Section>

          <div className="flex justify-end gap-3">
            <CancelButton label={t.cancel} onClick={onBack} />
            <BusyButton busy={saving} label={t.save} busyLabel="در حال ذخیره..." icon={<Save size={18} />} gradient="from-purple-600 to-blue-600" />
          </div>
        </form>
      </div>
      <Footer />
    </div>
  );
}
