import { useCallback, useEffect, useRef, useState } from 'react';
import { motion } from 'framer-motion';
import { BadgeCheck, CircleCheck, CircleX, Edit, Mail, Phone, Power, Search, Trash2, UserPlus, Users, type LucideIcon } from 'lucide-react';
import { ensureDatabase } from '../kit/tableSetup';
import type { User } from '../commands/types';
import PageHeader from '../kit/components/PageHeader';
import DataTable, { type DataTableColumn } from '../kit/components/DataTable';
import Footer from '../kit/components/Footer';
import { gestureTransition } from '../kit/components/gesture';
import { runAction } from '../kit/runAction';
import {
  createUser,
  deleteUser,
  ensureUsersTable,
  getUsers,
  getUserStats,
  setUserActive,
  updateUser,
  type AppUser,
  type UserStats,
  type UserValues,
} from './userData';
import { checkUserForm, emptyUserForm, type UserForm } from './userFormCheck';
import { roleBadge, roleName, usersTexts as t } from './usersTexts';
import { faDate } from '../kit/faDate';
import UsersDialog from './UsersDialog';
import UsersDeleteConfirm from './UsersDeleteConfirm';
import { pageBackground } from '../kit/formParts';
import { useCrudPage } from '../kit/useCrudPage';
import NameText from '../kit/components/NameText';

interface UsersPageProps {
  onBack: () => void;
  currentUser: User;
}

const SEARCH_WAIT_MS = 500;

const counters: { key: keyof UserStats; icon: LucideIcon; color: string }[] = [
  { key: 'total', icon: Users, color: 'from-purple-500 to-indigo-500' },
  { key: 'active', icon: CircleCheck, color: 'from-green-500 to-emerald-500' },
  { key: 'inactive', icon: CircleX, color: 'from-red-500 to-pink-500' },
  { key: 'admins', icon: BadgeCheck, color: 'from-amber-500 to-orange-500' },
];

function formOf(user: AppUser): UserForm {
  return {
    username: user.username,
    email: user.email,
    password: '',
    confirmPassword: '',
    full_name: user.full_name ?? '',
    phone: user.phone ?? '',
    role: user.role || 'user',
    is_active: user.is_active,
    profile_picture: user.profile_picture || null,
  };
}

/** What the dialog saves; a removed picture is sent empty so that it is cleared. */
function valuesOf(form: UserForm): UserValues {
  const { username, email, full_name, phone, role, is_active } = form;
  return { username, email, full_name, phone, role, is_active, profile_picture: form.profile_picture ?? '' };
}

function UserCell({ user }: { user: AppUser }) {
  return (
    <div className="flex items-center gap-3">
      {user.profile_picture ? (
        <img src={user.profile_picture} alt="" className="h-10 w-10 rounded-xl object-cover" />
      ) : (
        <span
          className={`flex h-10 w-10 items-center justify-center rounded-xl bg-gradient-to-br font-bold text-white ${
            user.is_active ? 'from-purple-500 to-blue-500' : 'from-gray-400 to-gray-500'
          }`}
        >
          {user.username.charAt(0).toUpperCase()}
        </span>
      )}
      <div>
        <NameText text={user.full_name || user.username} className="font-bold" />
        <p className="text-xs text-gray-500 dark:text-gray-400">
          <NameText text={`@${user.username}`} ltr className="text-right" />
        </p>
      </div>
    </div>
  );
}

const columns: DataTableColumn<AppUser>[] = [
  { key: 'username', label: t.username, sortable: true, render: (u) => <UserCell user={u} /> },
  {
    key: 'email',
    label: t.email,
    sortable: true,
    render: (u) => (
      <span dir="ltr" className="inline-flex items-center gap-2">
        <Mail size={16} className="shrink-0 text-gray-400" />
        <NameText text={u.email} />
      </span>
    ),
  },
  {
    key: 'phone',
    label: t.phone,
    sortable: true,
    render: (u) => (
      <span dir="ltr" className="inline-flex items-center gap-2">
        <Phone size={16} className="text-gray-400" />
        {u.phone || '---'}
      </span>
    ),
  },
  {
    key: 'role',
    label: t.role,
    sortable: true,
    render: (u) => <span className={`rounded-full bg-gradient-to-r px-3 py-1 text-xs font-semibold text-white ${roleBadge(u.role)}`}>{roleName(u.role)}</span>,
  },
  {
    key: 'is_active',
    label: t.status,
    sortable: true,
    render: (u) => (
      <span className="inline-flex items-center gap-2">
        <span className={`h-2.5 w-2.5 rounded-full ${u.is_active ? 'animate-pulse bg-green-500' : 'bg-red-500'}`} />
        {u.is_active ? t.active : t.inactive}
      </span>
    ),
  },
  { key: 'created_at', label: t.createdAt, sortable: true, render: (u) => faDate(u.created_at) },
];

const actionButton = 'rounded-lg p-2 text-white shadow disabled:cursor-not-allowed disabled:opacity-40';

/** The accounts of the system: counters, search, the table, and the create/edit dialog. */
export default function UsersPage({ onBack, currentUser }: UsersPageProps) {
  const [users, setUsers] = useState<AppUser[]>([]);
  const [total, setTotal] = useState(0);
  const [busy, setBusy] = useState(false);
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useState(10);
  const [sortBy, setSortBy] = useState('created_at');
  const [sortOrder, setSortOrder] = useState<'asc' | 'desc'>('desc');
  const [search, setSearch] = useState('');
  const [stats, setStats] = useState<UserStats>({ total: 0, active: 0, inactive: 0, admins: 0 });

  // The list is read with the search as typed last; the wait below decides when that happens.
  const searchRef = useRef(search);
  searchRef.current = search;
  const appliedSearch = useRef(search);

  const loadUsers = useCallback(
    () =>
      runAction({
        busy: setBusy,
        work: async () => {
          await ensureDatabase();
          try {
            await ensureUsersTable();
          } catch (err) {
            console.error('Table initialization:', err);
          }
          appliedSearch.current = searchRef.current;
          const list = await getUsers(page, perPage, searchRef.current, sortBy, sortOrder);
          setUsers(list.items);
          setTotal(list.total);
          setStats(await getUserStats());
        },
        failure: t.errors.fetch,
        logAs: 'Error loading users:',
      }),
    [page, perPage, sortBy, sortOrder],
  );

  useEffect(() => {
    void loadUsers();
  }, [loadUsers]);

  const { formOpen, editing, form, setForm, openForm, closeForm, save, deleteId, askDelete, cancelDelete, confirmDelete } = useCrudPage<AppUser, UserForm>({
    emptyForm: () => emptyUserForm,
    formOf,
    check: (f, editing) => checkUserForm(f, !editing),
    create: (f) => createUser({ ...valuesOf(f), password: f.password }),
    update: (u, f) => updateUser(u.id, { ...valuesOf(f), ...(f.password ? { password: f.password } : {}) }),
    remove: deleteUser,
    texts: {
      created: t.success.created,
      updated: t.success.updated,
      createFailed: t.errors.create,
      updateFailed: t.errors.update,
      deleted: t.success.deleted,
      deleteFailed: t.errors.delete,
      saveLog: 'Error saving user:',
      deleteLog: 'Error deleting user:',
    },
    busy: setBusy,
    reload: loadUsers,
  });

  const latest = useRef({ page, loadUsers });
  latest.current = { page, loadUsers };
  useEffect(() => {
    if (search === appliedSearch.current) return;
    const timer = setTimeout(() => {
      if (latest.current.page === 1) void latest.current.loadUsers();
      else setPage(1);
    }, SEARCH_WAIT_MS);
    return () => clearTimeout(timer);
  }, [search]);

  const toggleStatus = (user: AppUser) =>
    runAction({
      work: () => setUserActive(user.id, !user.is_active),
      success: t.success.statusChanged,
      failure: t.errors.update,
      logAs: 'Error toggling user status:',
      after: loadUsers,
    });

  const rowActions = (user: AppUser) => {
    const own = user.id === currentUser.id;
    return (
      <div className="flex items-center gap-2">
        <button
          type="button"
          disabled={own}
          onClick={() => void toggleStatus(user)}
          title={user.is_active ? 'غیرفعال کردن' : 'فعال کردن'}
          className={`${actionButton} ${user.is_active ? 'bg-amber-500 hover:bg-amber-600' : 'bg-emerald-500 hover:bg-emerald-600'}`}
        >
          <Power size={16} />
        </button>
        <button type="button" onClick={() => openForm(user)} title={t.edit} className={`${actionButton} bg-blue-500 hover:bg-blue-600`}>
          <Edit size={16} />
        </button>
        <button type="button" disabled={own} onClick={() => askDelete(user.id)} title={t.delete} className={`${actionButton} bg-red-500 hover:bg-red-600`}>
          <Trash2 size={16} />
        </button>
      </div>
    );
  };

  return (
    <div dir="rtl" className={pageBackground}>
      <div className="mx-auto w-full max-w-7xl flex-1">
        <PageHeader
          title={t.title}
          backLabel={t.backToDashboard}
          onBack={onBack}
          actions={[{ label: t.addNew, onClick: () => openForm(null), variant: 'primary', icon: <UserPlus size={20} /> }]}
        />
        <div className="mb-8 grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-4">
          {counters.map(({ key, icon: Icon, color }, n) => (
            <motion.div
              key={key}
              initial={{ opacity: 0, y: 20 }}
              animate={{ opacity: 1, y: 0 }}
              transition={{ delay: 0.2 + 0.1 * n }}
              whileHover={{ y: -4, transition: gestureTransition }}
              className="flex items-center justify-between rounded-2xl bg-white p-5 shadow-lg dark:bg-gray-800"
            >
              <div>
                <p className="text-sm text-gray-500 dark:text-gray-400">{t.stats[key]}</p>
                <p className="mt-2 text-3xl font-bold text-gray-900 dark:text-white">{stats[key]}</p>
              </div>
              <span className={`flex h-12 w-12 items-center justify-center rounded-xl bg-gradient-to-br text-white ${color}`}>
                <Icon size={24} />
              </span>
            </motion.div>
          ))}
        </div>
        <div className="relative mb-6">
          <Search size={20} className="absolute right-4 top-1/2 -translate-y-1/2 text-gray-400" />
          <input
            value={search}
            onChange={(e) => setSearch(e.target.value)}
            placeholder={t.placeholders.search}
            className="w-full rounded-2xl border border-gray-200 bg-white py-3 pl-4 pr-12 text-gray-900 shadow focus:border-purple-500 focus:outline-none focus:ring-2 focus:ring-purple-500/30 dark:border-gray-700 dark:bg-gray-800 dark:text-white"
          />
        </div>
        <DataTable
          data={users}
          columns={columns}
          actions={rowActions}
          loading={busy}
          total={total}
          page={page}
          perPage={perPage}
          sortBy={sortBy}
          sortOrder={sortOrder}
          onPageChange={setPage}
          onPerPageChange={setPerPage}
          onSort={(key, order) => {
            setSortBy(key);
            setSortOrder(order);
          }}
        />
      </div>
      <Footer />
      {formOpen && <UsersDialog editing={editing !== null} form={form} busy={busy} onChange={setForm} onSubmit={() => void save()} onClose={closeForm} />}
      {deleteId !== null && <UsersDeleteConfirm busy={busy} onConfirm={() => void confirmDelete()} onClose={cancelDelete} />}
    </div>
  );
}
