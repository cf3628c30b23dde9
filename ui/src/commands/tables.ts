// The table-initialising commands; each answers a short confirmation once a database is open.
import { invoke } from './invoke';

const init = (cmd: string) => () => invoke<string>(cmd);

export const initPurchasePaymentsTable = init('init_purchase_payments_table');
export const initAccountTransactionsTable = init('init_account_transactions_table');
export const initJournalEntryLinesTable = init('init_journal_entry_lines_table');
export const initAccountCurrencyBalancesTable = init('init_account_currency_balances_table');
export const initPurchasesTable = init('init_purchases_table');
export const initAccountsTable = init('init_accounts_table');
export const initSalariesTable = init('init_salaries_table');
export const initExpensesTable = init('init_expenses_table');
export const initCompanySettingsTable = init('init_company_settings_table');
export const initStandardCoaCategories = init('init_standard_coa_categories');
export const initUsersTable = init('init_users_table');
