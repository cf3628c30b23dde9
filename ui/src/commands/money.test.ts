import { afterEach, describe, expect, it, vi } from 'vitest';
import * as money from './money';
import { fakeBridge } from './testBridge';

afterEach(() => vi.unstubAllGlobals());

const line = { account_id: 1, currency_id: 2, debit_amount: 100, credit_amount: 0, exchange_rate: 1.5, description: 'x' };
const bare = { account_id: 3, currency_id: 2, debit_amount: 0, credit_amount: 100, exchange_rate: 1.5, description: '' };

describe('money wrappers', () => {
  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>]>([
    [
      'account with empty notes',
      () => money.createAccount('Cash', 1, null, null, 'Asset', 0, ''),
      'create_account',
      { name: 'Cash', currencyId: 1, coaCategoryId: null, accountCode: null, accountType: 'Asset', initialBalance: 0, notes: null },
    ],
    [
      'account update keeps the flag and sends notes',
      () => money.updateAccount(4, 'Bank', null, 7, 'B-1', null, 10, false, 'n'),
      'update_account',
      { id: 4, name: 'Bank', currencyId: null, coaCategoryId: 7, accountCode: 'B-1', accountType: null, initialBalance: 10, isActive: false, notes: 'n' },
    ],
    ['delete account', () => money.deleteAccount(4), 'delete_account', { id: 4 }],
    [
      'deposit',
      () => money.depositAccount(4, 50, 'دالر', 2, '2024-01-02', false),
      'deposit_account',
      { accountId: 4, amount: 50, currency: 'دالر', rate: 2, transactionDate: '2024-01-02', isFull: false, notes: null },
    ],
    [
      'withdrawal of the whole balance',
      () => money.withdrawAccount(4, 0, 'افغانی', 1, '2024-01-02', true, 'all'),
      'withdraw_account',
      { accountId: 4, amount: 0, currency: 'افغانی', rate: 1, transactionDate: '2024-01-02', isFull: true, notes: 'all' },
    ],
    ['transactions', () => money.getAccountTransactions(4), 'get_account_transactions', { accountId: 4 }],
    ['balances', () => money.getAllAccountBalances(4), 'get_all_account_balances', { accountId: 4 }],
    ['balance in a currency', () => money.getAccountBalanceByCurrency(4, 2), 'get_account_balance_by_currency', { accountId: 4, currencyId: 2 }],
    ['accounts', () => money.getAccounts(), 'get_accounts', {}],
    ['currencies', () => money.getCurrencies(), 'get_currencies', {}],
    ['currency rate 1 by default', () => money.createCurrency('EUR', false), 'create_currency', { name: 'EUR', base: false, rate: 1 }],
    ['currency update', () => money.updateCurrency(2, 'EUR', true, 0), 'update_currency', { id: 2, name: 'EUR', base: true, rate: 0 }],
    ['delete currency', () => money.deleteCurrency(2), 'delete_currency', { id: 2 }],
    ['categories', () => money.getCoaCategories(), 'get_coa_categories', {}],
    ['category', () => money.createCoaCategory(null, 'n', '9', 'Asset'), 'create_coa_category', { parentId: null, name: 'n', code: '9', categoryType: 'Asset' }],
    [
      'category move',
      () => money.updateCoaCategory(5, 1, 'n', '19', 'Asset'),
      'update_coa_category',
      { id: 5, parentId: 1, name: 'n', code: '19', categoryType: 'Asset' },
    ],
    ['delete category', () => money.deleteCoaCategory(5), 'delete_coa_category', { id: 5 }],
    ['journal pages from 1 of 10', () => money.getJournalEntries(), 'get_journal_entries', { page: 1, perPage: 10 }],
    ['journal entry', () => money.getJournalEntry(9), 'get_journal_entry', { id: 9 }],
    [
      'journal entry never sends a reference id',
      () => money.createJournalEntry('2024-01-02', '', 'manual', 77, [line, bare]),
      'create_journal_entry',
      {
        entryDate: '2024-01-02',
        description: null,
        referenceType: 'manual',
        referenceId: null,
        lines: [
          [1, 2, 100, 0, 1.5, 'x'],
          [3, 2, 0, 100, 1.5, null],
        ],
      },
    ],
    [
      'journal lines replaced',
      () => money.updateJournalEntry(9, [{ ...line, description: undefined }]),
      'update_journal_entry',
      { entryId: 9, newLines: [[1, 2, 100, 0, 1.5, null]] },
    ],
  ])('%s', async (_, call, cmd, args) => {
    const calls = fakeBridge(() => ({ ok: null }));
    await call();
    expect(calls).toEqual([{ cmd, args }]);
  });
});
