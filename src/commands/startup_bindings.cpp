/*
 * Connects command names to the functions for settings, table set-up, users, company settings and
 * backups. The five rows marked before_login() can be called while the session has no user yet.
 * Two of those, login and registration, bind SignsIn<...>::run in place of the plain handler: it
 * passes the handler the database state, and when the answer reports success and carries a user,
 * it stores that user in the session. Binding the handler directly would still answer the
 * interface but leave the session closed. The company settings update goes through a local adapter
 * that gathers separate arguments into one struct.
 */
#include <optional>
#include <string>

#include "backup/backup.h"
#include "commands/bindings.h"
#include "commands/sign_in.h"
#include "startup/chart_of_accounts.h"
#include "startup/company_settings_table.h"
#include "startup/settings.h"
#include "startup/table_init.h"
#include "users/passwords.h"
#include "users/user_list.h"
#include "users/users.h"

namespace korvel::commands {
namespace {

using namespace korvel::backup;
using namespace korvel::startup;
using namespace korvel::users;

// The interface sends the company's six values as separate arguments.
Result<records::CompanySettings> update_company_settings_from_args(
    db::DbState& state, std::string name, std::optional<std::string> logo, std::optional<std::string> phone,
    std::optional<std::string> address, std::optional<std::string> font, std::optional<std::string> auto_backup_dir) {
  // The braced values are matched by position, so their order must follow the order in which the
  // struct takes them. The five optional arguments share one type, so the compiler would not
  // notice phone and address being swapped. An absent value stays an empty optional and does not
  // become empty text. The strings are this call's own copies, which is why they can be moved on.
  return update_company_settings(state, {std::move(name), std::move(logo), std::move(phone), std::move(address),
                                         std::move(font), std::move(auto_backup_dir)});
}

// Settings, table initialisation and migration, the chart of accounts, users, company
// settings and backups. The connection and login screens call the first lines before
// anyone has logged in.
constexpr Binding kStartupBindings[] = {
    bind<&get_env_config>("get_env_config").before_login(),
    bind<&save_env_config>("save_env_config", "host", "port", "user", "password", "database").before_login(),
    bind<&init_users_table>("init_users_table").before_login(),
    bind<&SignsIn<&login_user>::run>("login_user", "username", "password").before_login(),
    bind<&SignsIn<&register_user>::run>("register_user", "username", "email", "password").before_login(),

    bind<&get_mysql_connection_string>("get_mysql_connection_string"),

    bind<&get_users>("get_users", "page", "perPage", "search", "sortBy", "sortOrder"),
    bind<&hash_password>("hash_password", "password"),
    bind<&verify_password>("verify_password", "password", "hash"),

    bind<&get_company_settings>("get_company_settings"),
    bind<&update_company_settings_from_args>("update_company_settings", "name", "logo", "phone", "address", "font",
                                             "autoBackupDir"),

    bind<&backup_database>("backup_database"),
    bind<&create_daily_backup>("create_daily_backup", "customDir"),
    bind<&save_backup_to_path>("save_backup_to_path", "destPath"),
    bind<&restore_database>("restore_database", "backupPath"),
    bind<&get_backups_dir>("get_backups_dir"),

    bind<&init_standard_coa_categories>("init_standard_coa_categories"),
    bind<&migrate_existing_data>("migrate_existing_data"),
    bind<&init_sales_table>("init_sales_table"),
    bind<&init_sale_discount_codes_table>("init_sale_discount_codes_table"),
    bind<&init_company_settings_table>("init_company_settings_table"),
    bind<&init_account_currency_balances_table>("init_account_currency_balances_table"),
    bind<&init_account_transactions_table>("init_account_transactions_table"),
    bind<&init_accounts_table>("init_accounts_table"),
    bind<&init_coa_categories_table>("init_coa_categories_table"),
    bind<&init_currencies_table>("init_currencies_table"),
    bind<&init_currency_exchange_rates_table>("init_currency_exchange_rates_table"),
    bind<&init_customers_table>("init_customers_table"),
    bind<&init_deductions_table>("init_deductions_table"),
    bind<&init_employees_table>("init_employees_table"),
    bind<&init_expense_types_table>("init_expense_types_table"),
    bind<&init_expenses_table>("init_expenses_table"),
    bind<&init_journal_entries_table>("init_journal_entries_table"),
    bind<&init_journal_entry_lines_table>("init_journal_entry_lines_table"),
    bind<&init_products_table>("init_products_table"),
    bind<&init_purchase_payments_table>("init_purchase_payments_table"),
    bind<&init_purchases_table>("init_purchases_table"),
    bind<&init_salaries_table>("init_salaries_table"),
    bind<&init_services_table>("init_services_table"),
    bind<&init_suppliers_table>("init_suppliers_table"),
    bind<&init_unit_groups_table>("init_unit_groups_table"),
    bind<&init_units_table>("init_units_table"),
};

}  // namespace

// The array has internal linkage, so other source files reach these rows only through this
// function. The span gives them read access alone, as its elements are const.
std::span<const Binding> startup_bindings() { return kStartupBindings; }

}  // namespace korvel::commands
