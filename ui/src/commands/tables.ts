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
export const initProductsTable = init('init_products_table');
export const initSuppliersTable = init('init_suppliers_table');
export const initUnitsTable = init('init_units_table');
export const initUnitGroupsTable = init('init_unit_groups_table');
export const initServicesTable = init('init_services_table');
export const initCustomersTable = init('init_customers_table');
export const initSalesTable = init('init_sales_table');
export const initSaleDiscountCodesTable = init('init_sale_discount_codes_table');
export const initCurrenciesTable = init('init_currencies_table');
export const initExpenseTypesTable = init('init_expense_types_table');
export const initCoaCategoriesTable = init('init_coa_categories_table');
export const initJournalEntriesTable = init('init_journal_entries_table');
export const initEmployeesTable = init('init_employees_table');
export const initDeductionsTable = init('init_deductions_table');
