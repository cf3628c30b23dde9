import { afterEach, describe, expect, it, vi } from 'vitest';
import { invoke } from './invoke';
import { updateCompanySettings, createDailyBackup } from './company';
import { dbExecute } from './sql';
import { saveEnvConfig } from './database';
import { getProducts, getSuppliers } from './catalogue';
import { getDeductions, getPurchases, getSales } from './lists';
import * as tables from './tables';
import { fakeBridge } from './testBridge';

afterEach(() => vi.unstubAllGlobals());

describe('invoke', () => {
  it('resolves with the answer and rejects with the bare error text', async () => {
    fakeBridge((call) => (call.cmd === 'good' ? { ok: { a: 1 } } : { err: 'No database is currently open' }));
    await expect(invoke('good')).resolves.toEqual({ a: 1 });
    await expect(invoke('bad')).rejects.toBe('No database is currently open');
  });

  it.each([
    ['a reply that is not JSON', 'not json'],
    ['a reply without an envelope', { answer: 1 }],
  ])('rejects with text for %s', async (_, reply) => {
    fakeBridge(() => reply);
    await expect(invoke('x')).rejects.toBe('Malformed answer to command x');
  });

  it('rejects with text when there is no bridge', async () => {
    vi.stubGlobal('window', {});
    await expect(invoke('x')).rejects.toBeTypeOf('string');
  });
});

describe('wrappers', () => {
  it('send the keys and empty-value rules of each command', async () => {
    const calls = fakeBridge(() => ({ ok: null }));
    await updateCompanySettings({ name: '', logo: '', phone: 'p', address: undefined, font: null, auto_backup_dir: '' });
    await updateCompanySettings({ name: 'n' });
    await createDailyBackup();
    await createDailyBackup('');
    await dbExecute('DELETE FROM t');
    await expect(saveEnvConfig({ host: 'h', port: 1, user: '', password: '', database: 'd' })).resolves.toBeUndefined();
    expect(calls).toEqual([
      {
        cmd: 'update_company_settings',
        args: { name: '', logo: null, phone: 'p', address: null, font: null, autoBackupDir: '' },
      },
      {
        cmd: 'update_company_settings',
        args: { name: 'n', logo: null, phone: null, address: null, font: null, autoBackupDir: null },
      },
      { cmd: 'create_daily_backup', args: { customDir: null } },
      { cmd: 'create_daily_backup', args: { customDir: '' } },
      { cmd: 'db_execute', args: { sql: 'DELETE FROM t', params: [] } },
      { cmd: 'save_env_config', args: { host: 'h', port: 1, user: '', password: '', database: 'd' } },
    ]);
  });
});

describe('paged list wrappers', () => {
  it.each([
    ['get_products', getProducts, 'created_at'],
    ['get_suppliers', getSuppliers, 'created_at'],
    ['get_purchases', getPurchases, 'date'],
    ['get_sales', getSales, 'date'],
    ['get_deductions', getDeductions, 'year'],
  ])('%s defaults to page 1 of 10, sorted by %s, descending', async (cmd, wrapper, sortBy) => {
    const calls = fakeBridge(() => ({ ok: { items: [], total: 0, page: 1, per_page: 10, total_pages: 0 } }));
    await wrapper();
    expect(calls).toEqual([{ cmd, args: { page: 1, perPage: 10, search: null, sortBy, sortOrder: 'desc' } }]);
  });
});

describe('table-initialising wrappers', () => {
  it.each(Object.entries(tables))('%s calls its command without arguments', async (name, wrapper) => {
    const calls = fakeBridge(() => ({ ok: 'OK' }));
    await expect(wrapper()).resolves.toBe('OK');
    expect(calls).toEqual([{ cmd: name.replace(/[A-Z]/g, (c) => '_' + c.toLowerCase()), args: {} }]);
  });
});
