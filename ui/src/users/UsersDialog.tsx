import type { Dispatch, FormEvent, SetStateAction } from 'react';
import { motion } from 'framer-motion';
import { Camera, Save, User as UserIcon } from 'lucide-react';
import { BusyButton, CancelButton, Field, inputClass as input, PicturePicker, RemovablePicture, TextField } from '../kit/formParts';
import { pickImage } from '../kit/imageFile';
import { roleName, roleOptions, usersTexts as t } from './usersTexts';
import type { UserForm } from './userFormCheck';

interface UsersDialogProps {
  editing: boolean;
  form: UserForm;
  busy: boolean;
  onChange: Dispatch<SetStateAction<UserForm>>;
  onSubmit: () => void;
  onClose: () => void;
}

/** The create/edit card of the users page. */
export default function UsersDialog({ editing, form, busy, onChange, onSubmit, onClose }: UsersDialogProps) {
  const set = <K extends keyof UserForm>(key: K, value: UserForm[K]) => onChange((f) => ({ ...f, [key]: value }));
  const removePicture = () => set('profile_picture', null);
  const choosePicture = async (file: File | undefined) => {
    const picture = await pickImage(file);
    if (picture) set('profile_picture', picture);
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  const creating = !editing;

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm" onClick={onClose}>
      <motion.div
        dir="rtl"
        initial={{ opacity: 0, scale: 0.95, y: 20 }}
        animate={{ opacity: 1, scale: 1, y: 0 }}
        onClick={(e) => e.stopPropagation()}
        className="max-h-[90vh] w-full max-w-3xl overflow-y-auto rounded-3xl bg-white p-8 shadow-2xl dark:bg-gray-800 dark:text-gray-100"
      >
        <div className="mb-6 flex items-center gap-4">
          <div className="relative">
            {form.profile_picture ? (
              <RemovablePicture src={form.profile_picture} className="h-16 w-16 rounded-2xl" onRemove={removePicture} />
            ) : (
              <span className="flex h-16 w-16 items-center justify-center rounded-2xl bg-gradient-to-br from-purple-500 to-blue-500 text-white">
                <UserIcon size={28} />
              </span>
            )}
          </div>
          <div>
            <h2 className="text-2xl font-bold text-gray-900 dark:text-white">{editing ? t.edit : t.addNew}</h2>
            <p className="text-sm text-gray-500 dark:text-gray-400">{editing ? 'تغییر اطلاعات کاربر' : 'ایجاد کاربر جدید در سیستم'}</p>
          </div>
        </div>

        <form onSubmit={submit} className="space-y-5">
          <Field label={t.profilePicture}>
            {form.profile_picture ? (
              <RemovablePicture src={form.profile_picture} className="h-24 w-24 rounded-2xl" onRemove={removePicture} />
            ) : (
              <PicturePicker label={t.selectProfilePicture} icon={<Camera size={24} />} onFile={(file) => void choosePicture(file)} />
            )}
          </Field>
          <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
            <TextField label={t.username} starred required dir="ltr" value={form.username} placeholder={t.placeholders.username} onChange={(v) => set('username', v)} />
            <TextField label={t.email} starred required dir="ltr" type="email" value={form.email} placeholder={t.placeholders.email} onChange={(v) => set('email', v)} />
            <TextField
              label={t.password}
              starred={creating}
              required={creating}
              dir="ltr"
              type="password"
              value={form.password}
              placeholder={t.placeholders.password}
              onChange={(v) => set('password', v)}
            />
            <TextField
              label={t.confirmPassword}
              starred={creating}
              required={creating}
              dir="ltr"
              type="password"
              value={form.confirmPassword}
              placeholder={t.placeholders.confirmPassword}
              onChange={(v) => set('confirmPassword', v)}
            />
            <TextField label={t.fullName} dir="rtl" value={form.full_name} placeholder={t.placeholders.fullName} onChange={(v) => set('full_name', v)} />
            <TextField label={t.phone} dir="ltr" type="tel" value={form.phone} placeholder={t.placeholders.phone} onChange={(v) => set('phone', v)} />
            <Field label={t.role}>
              <select className={input} value={form.role} onChange={(e) => set('role', e.target.value)}>
                {roleOptions.map((role) => (
                  <option key={role} value={role}>
                    {roleName(role)}
                  </option>
                ))}
              </select>
            </Field>
            <div>
              <span className="mb-2 block text-sm font-medium text-gray-700 dark:text-gray-300">{t.status}</span>
              <div className="flex gap-6 py-3 text-gray-800 dark:text-gray-200">
                {[true, false].map((active) => (
                  <label key={String(active)} className="flex items-center gap-2">
                    <input type="radio" name="is_active" checked={form.is_active === active} onChange={() => set('is_active', active)} />
                    {active ? t.active : t.inactive}
                  </label>
                ))}
              </div>
            </div>
          </div>
          <div className="flex justify-end gap-3 pt-2">
            <CancelButton label={t.cancel} onClick={onClose} />
            <BusyButton busy={busy} label={t.save} icon={<Save size={18} />} gradient="from-purple-600 to-blue-600" />
          </div>
        </form>
      </motion.div>
    </div>
  );
}
