// Money accounts, deposits and withdrawals, currencies, the chart of accounts and the journal.
import { invoke } from './invoke';
import { valueOrNull } from './args';
import type { PaginatedResponse } from './types';

export interface Account {
  id: number;
  name: string;
  currency_id: number | null;
  coa_category_id: number | null;
  account_code: string | null;
  account_type: string | null;
  initial_balance: number;
  current_balance: number;
  is_active: boolean;
  notes: string | null;
  created_at: string;
  updated_at: string;
}

export interface AccountTransaction {
  id: number;
  account_id: number;
  transaction_type: 'deposit' | 'withdraw' | string;
  amount: number;
  currency: string;
  rate: number;
  total: number;
  transaction_date: string;
  is_full: boolean;
  notes: string | null;
  created_at: string;
  updated_at: string;
}

export interface AccountCurrencyBalance {
  id: number;
  account_id: number;
  currency_id: number;
  balance: number;
  updated_at: string;
}

export interface Currency {
  id: number;
  name: string;
  base: boolean;
  rate: number;
  created_at: string;
  updated_at: string;
}

export interface CoaCategory {
  id: number;
  parent_id: number | null;
  name: string;
  code: string;
  category_type: string;
  level: number;
  created_at: string;
  updated_at: string;
}

export interface JournalEntry {
  id: number;
  entry_number: string;
  entry_date: string;
  description: string | null;
  reference_type: string | null;
  reference_id: number | null;
  created_at: string;
  updated_at: string;
}

export interface JournalEntryLine {
  id: number;
  journal_entry_id: number;
  account_id: number;
  currency_id: number;
  debit_amount: number;
  credit_amount: number;
  exchange_rate: number;
  base_amount: number;
  description: string | null;
  created_at: string;
}

/** A line as the journal form holds it. */
export interface JournalLineInput {
  account_id: number;
  currency_id: number;
  debit_amount: number;
  credit_amount: number;
  exchange_rate: number;
  description?: string | null;
}

/** The positional row a command takes for one line. */
export type JournalLineRow = [number, number, number, number, number, string | null];

export const journalLineRow = (line: JournalLineInput): JournalLineRow => [
  line.account_id,
  line.currency_id,
  line.debit_amount,
  line.credit_amount,
  line.exchange_rate,
  valueOrNull(line.description),
];

// Accounts

export const getAccounts = () => invoke<Account[]>('get_accounts');

export const createAccount = (
  name: string,
  currencyId: number | null,
  coaCategoryId: number | null,
  accountCode: string | null,
  accountType: string | null,
  initialBalance: number,
  notes?: string | null,
) =>
  invoke<Account>('create_account', {
    name,
    currencyId,
    coaCategoryId,
    accountCode,
    accountType,
    initialBalance,
    notes: valueOrNull(notes),
  });

export const updateAccount = (
  id: number,
  name: string,
  currencyId: number | null,
  coaCategoryId: number | null,
  accountCode: string | null,
  accountType: string | null,
  initialBalance: number,
  isActive: boolean,
  notes?: string | null,
) =>
  invoke<Account>('update_account', {
    id,
    name,
    currencyId,
    coaCategoryId,
    accountCode,
    accountType,
    initialBalance,
    isActive,
    notes: valueOrNull(notes),
  });

export const deleteAccount = (id: number) => invoke<string>('delete_account', { id });

type MoneyMove = (
  accountId: number,
  amount: number,
  currency: string,
  rate: number,
  transactionDate: string,
  isFull: boolean,
  notes?: string | null,
) => Promise<AccountTransaction>;

const moneyMove =
  (cmd: string): MoneyMove =>
  (accountId, amount, currency, rate, transactionDate, isFull, notes) =>
    invoke<AccountTransaction>(cmd, {
      accountId,
      amount,
      currency,
      rate,
      transactionDate,
      isFull,
      notes: valueOrNull(notes),
    });

export const depositAccount = moneyMove('deposit_account');
export const withdrawAccount = moneyMove('withdraw_account');

export const getAccountTransactions = (accountId: number) =>
  invoke<AccountTransaction[]>('get_account_transactions', { accountId });

export const getAllAccountBalances = (accountId: number) =>
  invoke<AccountCurrencyBalance[]>('get_all_account_balances', { accountId });

export const getAccountBalanceByCurrency = (accountId: number, currencyId: number) =>
  invoke<number>('get_account_balance_by_currency', { accountId, currencyId });

// Currencies

export const getCurrencies = () => invoke<Currency[]>('get_currencies');

export const createCurrency = (name: string, base: boolean, rate = 1) =>
  invoke<Currency>('create_currency', { name, base, rate });

export const updateCurrency = (id: number, name: string, base: boolean, rate: number) =>
  invoke<Currency>('update_currency', { id, name, base, rate });

export const deleteCurrency = (id: number) => invoke<string>('delete_currency', { id });

// Chart of accounts

export const getCoaCategories = () => invoke<CoaCategory[]>('get_coa_categories');

export const createCoaCategory = (parentId: number | null, name: string, code: string, categoryType: string) =>
  invoke<CoaCategory>('create_coa_category', { parentId, name, code, categoryType });

export const updateCoaCategory = (
  id: number,
  parentId: number | null,
  name: string,
  code: string,
  categoryType: string,
) => invoke<CoaCategory>('update_coa_category', { id, parentId, name, code, categoryType });

export const deleteCoaCategory = (id: number) => invoke<string>('delete_coa_category', { id });

// Journal

export const getJournalEntries = (page = 1, perPage = 10) =>
  invoke<PaginatedResponse<JournalEntry>>('get_journal_entries', { page, perPage });

export const getJournalEntry = (id: number) =>
  invoke<[JournalEntry, JournalEntryLine[]]>('get_journal_entry', { id });

/** The reference id is never sent: manual entries have none. */
export const createJournalEntry = (
  entryDate: string,
  description: string | null | undefined,
  referenceType: string | null,
  _referenceId: number | null,
  lines: JournalLineInput[],
) =>
  invoke<JournalEntry>('create_journal_entry', {
    entryDate,
    description: valueOrNull(description),
    referenceType,
    referenceId: null,
    lines: lines.map(journalLineRow),
  });

export const updateJournalEntry = (entryId: number, lines: JournalLineInput[]) =>
  invoke<JournalEntry>('update_journal_entry', { entryId, newLines: lines.map(journalLineRow) });
