// The users dialog's own checks, run in this order after the form's required and e-mail checks.
import { usersTexts } from './usersTexts';

export interface UserForm {
  username: string;
  email: string;
  password: string;
  confirmPassword: string;
  full_name: string;
  phone: string;
  role: string;
  is_active: boolean;
  profile_picture: string | null;
}

export const emptyUserForm: UserForm = {
  username: '',
  email: '',
  password: '',
  confirmPassword: '',
  full_name: '',
  phone: '',
  role: 'user',
  is_active: true,
  profile_picture: null,
};

/** The first failing check's message, or null when the form may be saved. */
export function checkUserForm(form: UserForm, creating: boolean): string | null {
  const { errors } = usersTexts;
  if (!form.username.trim()) return errors.usernameRequired;
  if (!form.email.trim()) return errors.emailRequired;
  if (creating && !form.password) return errors.passwordRequired;
  if (form.password && form.password.length < 6) return errors.passwordTooShort;
  if (form.password && form.password !== form.confirmPassword) return errors.passwordMismatch;
  return null;
}
