import { describe, expect, it } from 'vitest';
import { checkUserForm, emptyUserForm, type UserForm } from './userFormCheck';
import { checkPasswordChange } from './profileTexts';
import { imageFileErrors, imageFileProblem, MAX_IMAGE_BYTES } from '../kit/imageFile';

const good: UserForm = { ...emptyUserForm, username: 'ali', email: 'a@b.c', password: 'secret', confirmPassword: 'secret' };

describe('user dialog checks', () => {
  it.each<[string, Partial<UserForm>, boolean, string | null]>([
    ['a user name of spaces, before everything else', { username: '   ', email: ' ', password: '' }, true, 'نام کاربری الزامی است'],
    ['an empty e-mail before the password', { email: '  ', password: '' }, true, 'ایمیل الزامی است'],
    ['no password when creating', { password: '', confirmPassword: '' }, true, 'رمز عبور الزامی است'],
    ['a short password before a mismatch', { password: '12345', confirmPassword: 'x' }, true, 'رمز عبور باید حداقل ۶ کاراکتر باشد'],
    ['a mismatched confirmation', { confirmPassword: 'secreT' }, false, 'رمزهای عبور مطابقت ندارند'],
    ['no password when editing', { password: '', confirmPassword: 'typed' }, false, null],
    ['a complete new account', {}, true, null],
  ])('%s', (_, change, creating, message) => {
    expect(checkUserForm({ ...good, ...change }, creating)).toBe(message);
  });
});

describe('profile password checks', () => {
  it.each<[string, boolean, [string, string, string], string | null]>([
    ['a closed section, whatever is typed', false, ['', 'x', 'y'], null],
    ['only the confirmation typed', true, ['', '', 'typed'], null],
    ['no current password', true, ['', '123', '456'], 'رمز عبور فعلی الزامی است'],
    ['no new password', true, ['old', '', ''], 'رمز عبور جدید الزامی است'],
    ['a short new password before a mismatch', true, ['old', '12345', 'x'], 'رمز عبور باید حداقل ۶ کاراکتر باشد'],
    ['a mismatched confirmation', true, ['old', '123456', '123457'], 'رمزهای عبور مطابقت ندارند'],
    ['a complete change', true, ['old', '123456', '123456'], null],
  ])('%s', (_, open, [currentPassword, newPassword, confirmPassword], message) => {
    expect(checkPasswordChange(open, { currentPassword, newPassword, confirmPassword })).toBe(message);
  });
});

describe('picture files', () => {
  it.each([
    ['an image of exactly 5 MiB', 'image/png', MAX_IMAGE_BYTES, null],
    ['one byte more', 'image/jpeg', MAX_IMAGE_BYTES + 1, imageFileErrors.tooLarge],
    ['a PDF, whatever its size', 'application/pdf', 10, imageFileErrors.notImage],
    ['a file without a type', '', 10, imageFileErrors.notImage],
  ])('%s', (_, type, size, problem) => {
    expect(imageFileProblem({ type, size })).toBe(problem);
  });
});
