// The users table as the users and profile pages see it. Apart from the paged list every read and
// write is our own SQL through the generic commands; hashing and verifying stay on the native side.
import { invoke } from '../commands/invoke';
import { pagedList } from '../commands/lists';
import { dbExecute, dbQuery, rowsToObjects } from '../commands/sql';
import type { PaginatedResponse, User } from '../commands/types';

/** A user as the pages hold it: `is_active` is a boolean, `password_hash` is never read. */
export type AppUser = Omit<User, 'is_active' | 'profile_picture'> & { is_active: boolean; profile_picture?: string | null };

export interface UserValues {
  username?: string;
  email?: string;
  password?: string;
  full_name?: string;
  phone?: string;
  role?: string;
  is_active?: boolean;
  profile_picture?: string;
}

export interface ProfileChanges {
  username?: string;
  email?: string;
  full_name?: string;
  phone?: string;
  profile_picture?: string;
  currentPassword?: string;
  newPassword?: string;
}

export interface UserStats {
  total: number | string;
  active: number | string;
  inactive: number | string;
  admins: number | string;
}

const USER_COLUMNS = 'id, username, email, full_name, phone, role, is_active, profile_picture, created_at, updated_at';

const COLUMN_MIGRATIONS = [
  'ALTER TABLE users ADD COLUMN password_hash TEXT',
  'ALTER TABLE users ADD COLUMN full_name TEXT',
  'ALTER TABLE users ADD COLUMN phone TEXT',
  "ALTER TABLE users ADD COLUMN role TEXT DEFAULT 'user'",
  'ALTER TABLE users ADD COLUMN is_active INTEGER DEFAULT 1',
  'ALTER TABLE users ADD COLUMN updated_at DATETIME DEFAULT CURRENT_TIMESTAMP',
  'ALTER TABLE users ADD COLUMN profile_picture TEXT',
];

const bit = (value: boolean) => (value ? 1 : 0);
const orNull = (value: string | undefined | null) => (value ? value : null);

function toAppUser(row: Record<string, unknown>): AppUser {
  return { ...(row as unknown as AppUser), is_active: Boolean(Number(row.is_active)) };
}

/** The root view keeps the record as the login answers it. */
export function toSessionUser(user: AppUser): User {
  return { ...user, is_active: bit(user.is_active), profile_picture: user.profile_picture ?? undefined };
}

const hashPassword = (password: string) => invoke<string>('hash_password', { password });
const verifyPassword = (password: string, hash: string) => invoke<boolean>('verify_password', { password, hash });

type Assignment = [column: string, value: unknown];

async function runUpdate(id: number, assignments: Assignment[]): Promise<void> {
  const sets = [...assignments.map(([column]) => `${column} = ?`), 'updated_at = CURRENT_TIMESTAMP'];
  const params = [...assignments.map(([, value]) => value), id];
  await dbExecute(`UPDATE users SET ${sets.join(', ')} WHERE id = ?`, params);
}

export async function ensureUsersTable(): Promise<string> {
  await dbExecute(
    'CREATE TABLE IF NOT EXISTS users (' +
      'id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, ' +
      'username VARCHAR(255) NOT NULL UNIQUE, ' +
      'email VARCHAR(255) NOT NULL UNIQUE, ' +
      'password_hash TEXT NOT NULL, ' +
      'full_name VARCHAR(255) NULL, ' +
      'phone VARCHAR(255) NULL, ' +
      "role VARCHAR(64) NOT NULL DEFAULT 'user', " +
      'is_active TINYINT(1) NOT NULL DEFAULT 1, ' +
      'profile_picture MEDIUMTEXT NULL, ' +
      'created_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP, ' +
      'updated_at DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP' +
      ') ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci',
  );
  for (const statement of COLUMN_MIGRATIONS) {
    // The column is usually there already; that failure is expected.
    await dbExecute(statement).catch(() => undefined);
  }
  return 'Users table initialized with extended fields';
}

const listUsers = pagedList<Record<string, unknown>>('get_users', 'created_at');

export async function getUsers(
  page = 1,
  perPage = 10,
  search = '',
  sortBy = 'created_at',
  sortOrder = 'desc',
): Promise<PaginatedResponse<AppUser>> {
  const answer = await listUsers(page, perPage, search, sortBy, sortOrder);
  return { ...answer, items: answer.items.map(toAppUser) };
}

export async function getUserById(id: number): Promise<AppUser | null> {
  const rows = rowsToObjects(await dbQuery(`SELECT ${USER_COLUMNS} FROM users WHERE id = ?`, [id]));
  return rows.length > 0 ? toAppUser(rows[0]) : null;
}

export async function createUser(values: UserValues): Promise<string> {
  const hash = await hashPassword(values.password ?? '');
  await dbExecute(
    'INSERT INTO users (username, email, password_hash, full_name, phone, role, is_active, profile_picture, updated_at) ' +
      'VALUES (?, ?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)',
    [
      values.username,
      values.email,
      hash,
      orNull(values.full_name),
      orNull(values.phone),
      values.role || 'user',
      bit(values.is_active ?? true),
      orNull(values.profile_picture),
    ],
  );
  return 'User created successfully';
}

/** Only the values present change; an empty full name, phone or picture clears the column. */
export async function updateUser(id: number, changes: UserValues): Promise<string> {
  const assignments: Assignment[] = [];
  if (changes.username !== undefined) assignments.push(['username', changes.username]);
  if (changes.email !== undefined) assignments.push(['email', changes.email]);
  if (changes.password) assignments.push(['password_hash', await hashPassword(changes.password)]);
  if (changes.full_name !== undefined) assignments.push(['full_name', orNull(changes.full_name)]);
  if (changes.phone !== undefined) assignments.push(['phone', orNull(changes.phone)]);
  if (changes.role !== undefined) assignments.push(['role', changes.role]);
  if (changes.is_active !== undefined) assignments.push(['is_active', bit(changes.is_active)]);
  if (changes.profile_picture !== undefined) assignments.push(['profile_picture', orNull(changes.profile_picture)]);
  await runUpdate(id, assignments);
  return 'User updated successfully';
}

/**
 * The signed-in user's own record. An empty user name or e-mail keeps the stored one; the password
 * changes only when both passwords are given, and only after the current one has been verified.
 */
export async function updateProfile(id: number, changes: ProfileChanges): Promise<AppUser | null> {
  const assignments: Assignment[] = [];
  if (changes.username) assignments.push(['username', changes.username]);
  if (changes.email) assignments.push(['email', changes.email]);
  if (changes.full_name !== undefined) assignments.push(['full_name', orNull(changes.full_name)]);
  if (changes.phone !== undefined) assignments.push(['phone', orNull(changes.phone)]);
  if (changes.profile_picture !== undefined) assignments.push(['profile_picture', orNull(changes.profile_picture)]);
  if (changes.newPassword && changes.currentPassword) {
    const rows = rowsToObjects<{ password_hash: string }>(await dbQuery('SELECT password_hash FROM users WHERE id = ?', [id]));
    if (rows.length === 0) throw new Error('User not found');
    if (!(await verifyPassword(changes.currentPassword, rows[0].password_hash))) throw new Error('Current password is incorrect');
    assignments.push(['password_hash', await hashPassword(changes.newPassword)]);
  }
  if (assignments.length > 0) await runUpdate(id, assignments);
  return getUserById(id);
}

export async function deleteUser(id: number): Promise<string> {
  await dbExecute('DELETE FROM users WHERE id = ?', [id]);
  return 'User deleted successfully';
}

export async function setUserActive(id: number, active: boolean): Promise<string> {
  await dbExecute('UPDATE users SET is_active = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?', [bit(active), id]);
  return 'User status updated successfully';
}

export async function getUserStats(): Promise<UserStats> {
  const [row] = rowsToObjects<Record<string, number | string | null>>(
    await dbQuery(
      'SELECT COUNT(*) as total, ' +
        'SUM(CASE WHEN is_active = 1 THEN 1 ELSE 0 END) as active, ' +
        'SUM(CASE WHEN is_active = 0 THEN 1 ELSE 0 END) as inactive, ' +
        "SUM(CASE WHEN role = 'admin' THEN 1 ELSE 0 END) as admins FROM users",
    ),
  );
  const count = (value: number | string | null | undefined) => value || 0;
  return { total: count(row?.total), active: count(row?.active), inactive: count(row?.inactive), admins: count(row?.admins) };
}
