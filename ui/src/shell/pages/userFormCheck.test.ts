import { describe, expect, it } from 'vitest';
import { checkUserForm, emptyUserForm, type UserForm } from './userFormCheck';
import { imageFileErrors, imageFileProblem, MAX_IMAGE_BYTES } from './imageFile';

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
