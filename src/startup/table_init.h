#pragma once

#include <string>

#include "db/database.h"
#include "util/result.h"

namespace korvel::startup {

// The table-initialisation commands. Each answers "OK" on success.

// The body shared by the tables that need nothing beyond an open database.
Result<std::string> init_table_check_open(db::DbState& state);

inline Result<std::string> init_account_currency_balances_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_account_transactions_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_accounts_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_coa_categories_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_currencies_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_currency_exchange_rates_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_deductions_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_employees_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_expense_types_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_expenses_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_journal_entries_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_journal_entry_lines_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_purchase_payments_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_purchases_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_salaries_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_services_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_unit_groups_table(db::DbState& s) { return init_table_check_open(s); }
inline Result<std::string> init_units_table(db::DbState& s) { return init_table_check_open(s); }

// Column and table additions for databases made before those columns existed.
Result<std::string> init_sales_table(db::DbState& state);
Result<std::string> init_users_table(db::DbState& state);
Result<std::string> init_products_table(db::DbState& state);
// The customers and suppliers tables share one body.
Result<std::string> init_parties_table(db::DbState& state);
inline Result<std::string> init_customers_table(db::DbState& s) { return init_parties_table(s); }
inline Result<std::string> init_suppliers_table(db::DbState& s) { return init_parties_table(s); }
Result<std::string> init_company_settings_table(db::DbState& state);
Result<std::string> init_sale_discount_codes_table(db::DbState& state);

// Fills the per-currency balances from the accounts' balances and gives sales
// without a currency the base one: "Migration completed. Migrated {} account balances."
Result<std::string> migrate_existing_data(db::DbState& state);

}  // namespace korvel::startup
