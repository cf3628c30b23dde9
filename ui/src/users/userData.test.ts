import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createUser, getUserStats, updateProfile, updateUser } from './userData';

type Call = { cmd: string; args: Record<string, unknown> };
let calls: Call[];
let storedHash: string | null;

const userRow = { columns: ['id', 'username', 'is_active', 'profile_picture'], rows: [[7, 'ali', 1, null]] };

beforeEach(() => {
  calls = [];
  storedHash = '$2b$12$stored';
  vi.stubGlobal('window', {
    webkit: {
      messageHandlers: {
        invoke: {
          postMessage: async ({ cmd, args }: Call) => {
            calls.push({ cmd, args });
            if (cmd === 'hash_password') return { ok: `hash(${args.password})` };
            if (cmd === 'verify_password') return { ok: args.password === 'right' };
            if (cmd === 'db_execute') return { ok: { rows_affected: 1 } };
            const sql = String(args.sql);
            if (sql.startsWith('SELECT password_hash')) return { ok: { columns: ['password_hash'], rows: storedHash ? [[storedHash]] : [] } };
            if (sql.includes('COUNT(*)')) return { ok: { columns: ['total', 'active', 'inactive', 'admins'], rows: [[0, null, null, null]] } };
            return { ok: userRow };
          },
        },
      },
    },
  });
});

afterEach(() => vi.unstubAllGlobals());

const writes = () => calls.filter((c) => c.cmd === 'db_execute').map((c) => [c.args.sql, c.args.params]);

describe('updateUser', () => {
  it.each([
    ['only the status', { is_active: false }, 'UPDATE users SET is_active = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?', [0, 7]],
    ['an empty password keeps the hash', { password: '', username: '' }, 'UPDATE users SET username = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?', ['', 7]],
    [
      'a new password and cleared fields',
      { email: 'a@b.c', password: 'secret', full_name: '', phone: '', role: 'admin', profile_picture: '' },
      'UPDATE users SET email = ?, password_hash = ?, full_name = ?, phone = ?, role = ?, profile_picture = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?',
      ['a@b.c', 'hash(secret)', null, null, 'admin', null, 7],
    ],
  ])('%s', async (_, changes, sql, params) => {
    await expect(updateUser(7, changes)).resolves.toBe('User updated successfully');
    expect(writes()).toEqual([[sql, params]]);
  });
});

describe('updateProfile', () => {
  it.each([
    [
      'empty name and e-mail are kept, cleared fields become NULL, a lone new password is ignored',
      { username: '', email: '', full_name: '', phone: '', profile_picture: '', newPassword: 'newpass' },
      [['UPDATE users SET full_name = ?, phone = ?, profile_picture = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?', [null, null, null, 7]]],
    ],
    [
      'both passwords and the right current one',
      { username: 'ali', currentPassword: 'right', newPassword: 'newpass' },
      [['UPDATE users SET username = ?, password_hash = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?', ['ali', 'hash(newpass)', 7]]],
    ],
    ['nothing to change writes nothing', { username: '' }, []],
  ])('%s', async (_, changes, expected) => {
    await expect(updateProfile(7, changes)).resolves.toEqual({ id: 7, username: 'ali', is_active: true, profile_picture: null });
    expect(writes()).toEqual(expected);
  });

  it.each([
    ['a wrong current password', '$2b$12$stored', 'Current password is incorrect'],
    ['a missing account', null, 'User not found'],
  ])('refuses %s before writing', async (_, hash, message) => {
    storedHash = hash;
    await expect(updateProfile(7, { full_name: 'Ali', currentPassword: 'wrong', newPassword: 'newpass' })).rejects.toThrow(message);
    expect(writes()).toEqual([]);
  });
});

describe('createUser and getUserStats', () => {
  it('stores the default role, 0 for an inactive account and NULL for empty optional fields', async () => {
    await createUser({ username: 'ali', email: 'a@b.c', password: 'secret', full_name: '', is_active: false });
    expect(writes()).toEqual([[expect.stringContaining('INSERT INTO users'), ['ali', 'a@b.c', 'hash(secret)', null, null, 'user', 0, null]]]);
  });

  it('answers 0 for the sums of an empty table', async () => {
    await expect(getUserStats()).resolves.toEqual({ total: 0, active: 0, inactive: 0, admins: 0 });
  });
});
