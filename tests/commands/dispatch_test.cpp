// The program's command table: which names it holds, exact matching, and that an
// argument error is answered before anything is locked or touched.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "commands/app_state.h"
#include "commands/command_table.h"
#include "commands/dispatch.h"

namespace korvel::commands {
namespace {

// Checks the command table's names and the answers dispatch_command gives without an open
// database. The table test reads command_table directly; the others go through the SignedIn
// fixture, whose call returns the result unopened so that a test can inspect either the value or
// the error. Error texts are mostly compared whole, using not_found for names the table lacks and
// bad for refused arguments. Which text comes back shows the stage a call reached: name lookup,
// argument reading or the body.
std::string not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }

// The reason goes in unchanged after the key and command, so callers spell out the full wording,
// including the expected type.
std::string bad(std::string_view key, std::string_view command, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

// A run in which someone has logged in, with no database open.
struct SignedIn : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so the session and other state held in app do
  // not carry over from one test to the next.
  SignedIn() { app.session.sign_in({1, "tester"}); }
  Result<std::string> call(std::string_view name, std::string_view args) { return dispatch_command(app, name, args); }
  AppState app;
};

// Needs no session or AppState, hence a plain TEST instead of the fixture.
TEST(ProgramTable, HoldsTheBoundCommandsOnce) {
  const auto& table = command_table();
  // The table itself comes as a result that may hold an error, so this must pass before names() is
  // read through it.
  ASSERT_TRUE(table.has_value()) << table.error();
  // Kept in byte order, where '_' sorts before letters: get_account_transactions comes before
  // get_accounts. A new command has to be inserted at its sorted place.
  const std::vector<std::string_view> expected = {
      "backup_database",
      "create_account",
      "create_coa_category",
      "create_currency",
      "create_customer",
      "create_daily_backup",
      "create_deduction",
      "create_discount_code",
      "create_employee",
      "create_exchange_rate",
      "create_expense",
      "create_expense_type",
      "create_journal_entry",
      "create_product",
      "create_purchase",
      "create_purchase_item",
      "create_purchase_payment",
      "create_salary",
      "create_sale",
      "create_sale_item",
      "create_sale_payment",
      "create_service",
      "create_supplier",
      "create_unit",
      "create_unit_group",
      "db_close",
      "db_create",
      "db_execute",
      "db_is_open",
      "db_open",
      "db_query",
      "delete_account",
      "delete_coa_category",
      "delete_currency",
      "delete_customer",
      "delete_deduction",
      "delete_discount_code",
      "delete_employee",
      "delete_expense",
      "delete_expense_type",
      "delete_product",
      "delete_purchase",
      "delete_purchase_item",
      "delete_purchase_payment",
      "delete_salary",
      "delete_sale",
      "delete_sale_item",
      "delete_sale_payment",
      "delete_service",
      "delete_supplier",
      "delete_unit",
      "deposit_account",
      "get_account",
      "get_account_balance",
      "get_account_balance_by_currency",
      "get_account_transactions",
      "get_accounts",
      "get_all_account_balances",
      "get_backups_dir",
      "get_coa_categories",
      "get_coa_category_tree",
      "get_company_settings",
      "get_currencies",
      "get_customers",
      "get_database_path",
      "get_deduction",
      "get_deductions",
      "get_deductions_by_employee",
      "get_deductions_by_employee_year_month",
      "get_discount_codes",
      "get_employee",
      "get_employees",
      "get_env_config",
      "get_exchange_rate",
      "get_exchange_rate_history",
      "get_expense",
      "get_expense_types",
      "get_expenses",
      "get_journal_entries",
      "get_journal_entry",
      "get_mysql_connection_string",
      "get_product_batches",
      "get_product_stock",
      "get_products",
      "get_purchase",
      "get_purchase_additional_costs",
      "get_purchase_items",
      "get_purchase_payments",
      "get_purchase_payments_by_purchase",
      "get_purchases",
      "get_puter_credentials",
      "get_salaries",
      "get_salaries_by_employee",
      "get_salary",
      "get_sale",
      "get_sale_additional_costs",
      "get_sale_items",
      "get_sale_payments",
      "get_sales",
      "get_service",
      "get_services",
      "get_stock_by_batches",
      "get_suppliers",
      "get_unit_groups",
      "get_units",
      "get_users",
      "hash_password",
      "init_account_currency_balances_table",
      "init_account_transactions_table",
      "init_accounts_table",
      "init_coa_categories_table",
      "init_company_settings_table",
      "init_currencies_table",
      "init_currency_exchange_rates_table",
      "init_customers_table",
      "init_deductions_table",
      "init_employees_table",
      "init_expense_types_table",
      "init_expenses_table",
      "init_journal_entries_table",
      "init_journal_entry_lines_table",
      "init_products_table",
      "init_purchase_payments_table",
      "init_purchases_table",
      "init_salaries_table",
      "init_sale_discount_codes_table",
      "init_sales_table",
      "init_services_table",
      "init_standard_coa_categories",
      "init_suppliers_table",
      "init_unit_groups_table",
      "init_units_table",
      "init_users_table",
      "login_user",
      "migrate_existing_data",
      "print_sale_receipt_thermal",
      "reconcile_account_balance",
      "register_user",
      "restore_database",
      "save_backup_to_path",
      "save_env_config",
      "store_puter_credentials",
      "update_account",
      "update_coa_category",
      "update_company_settings",
      "update_currency",
      "update_customer",
      "update_deduction",
      "update_discount_code",
      "update_employee",
      "update_expense",
      "update_expense_type",
      "update_journal_entry",
      "update_product",
      "update_purchase",
      "update_purchase_item",
      "update_purchase_payment",
      "update_salary",
      "update_sale",
      "update_sale_item",
      "update_service",
      "update_supplier",
      "update_unit",
      "validate_discount_code",
      "verify_password",
      "withdraw_account",
  };
  // Compares length, order and content together, so a missing, extra, repeated or misplaced name
  // fails.
  EXPECT_EQ(table->names(), expected);
}

TEST_F(SignedIn, NamesMatchByteForByte) {
  // Shows first that the exact spelling is answered, so the refusals below come from the changed
  // names and not from the command.
  ASSERT_TRUE(call("get_env_config", "{}").has_value());
  for (std::string_view name : {"Get_env_config", "GET_ENV_CONFIG", "get_env_config ", " get_env_config",
                                "getEnvConfig", "get_env_confi", "get_env_configs", "", "plugin:app|version"}) {
    // The name is echoed as it was sent, spaces and case included; the empty name therefore leaves
    // two spaces in a row in the text.
    EXPECT_EQ(call(name, "{}").error(), not_found(name));
  }
  // The name has 14 characters, so length 15 keeps the NUL as part of it. Without the length the
  // string would end at the NUL and be the valid name.
  const std::string with_nul("get_env_config\0", 15);
  EXPECT_EQ(call(with_nul, "{}").error(), not_found(with_nul));
}

TEST_F(SignedIn, NearMissesOfDbOpenAreNotFound) {
  // The true name gets as far as argument reading, which gives an argument error rather than a
  // not-found one.
  EXPECT_EQ(call("db_open", "{}").error(), bad("dbName", "db_open", "command db_open missing required key dbName"));
  for (std::string_view name : {"Db_open", "DB_OPEN", "db_open ", "dbOpen", "db_ope", "db_opena", "db-open"}) {
    // dbName is supplied here, so a missing argument cannot be what stops these calls.
    EXPECT_EQ(call(name, R"({"dbName":""})").error(), not_found(name));
  }
}

TEST_F(SignedIn, ArgumentErrorsComeBeforeTheMissingDatabase) {
  const std::string no_database = "No database is currently open";
  // Both page and perPage are absent, yet page is the one reported: reading stops at the first key
  // that fails.
  EXPECT_EQ(call("get_users", "{}").error(), bad("page", "get_users", "command get_users missing required key page"));
  // A fraction is refused rather than cut down to 1.
  EXPECT_EQ(call("get_users", R"({"page":1.5,"perPage":10})").error(),
            bad("page", "get_users", "invalid type: floating point `1.5`, expected i64"));
  EXPECT_EQ(call("get_users", R"({"page":"1","perPage":10})").error(),
            bad("page", "get_users", R"(invalid type: string "1", expected i64)"));
  EXPECT_EQ(call("get_users", R"({"page":1,"perPage":10,"search":5})").error(),
            bad("search", "get_users", "invalid type: integer `5`, expected a string"));
  // The snake_case spelling does not stand in for perPage; it is passed over as an unknown key,
  // and perPage counts as missing.
  EXPECT_EQ(call("get_users", R"({"page":1,"per_page":10})").error(),
            bad("perPage", "get_users", "command get_users missing required key perPage"));
  // A null search is treated like an absent one, so this call and the next both get past argument
  // reading.
  EXPECT_EQ(call("get_users", R"({"page":1,"perPage":10,"search":null})").error(), no_database);
  EXPECT_EQ(call("get_users", R"({"page":1,"perPage":10})").error(), no_database);

  // For a required key, null is a wrong type and not a missing key, so the reason differs from the
  // one for an absent name.
  EXPECT_EQ(call("update_company_settings", R"({"name":null})").error(),
            bad("name", "update_company_settings", "invalid type: null, expected a string"));
  EXPECT_EQ(call("update_company_settings", R"({"name":"Co","logo":1})").error(),
            bad("logo", "update_company_settings", "invalid type: integer `1`, expected a string"));
  // With logo left out the call is accepted, while the number 1 given for it above was refused:
  // optional means it may be absent, not that its type is unchecked.
  EXPECT_EQ(call("update_company_settings", R"({"name":"Co"})").error(), no_database);
  EXPECT_EQ(call("login_user", R"({"username":"a"})").error(),
            bad("password", "login_user", "command login_user missing required key password"));
  EXPECT_EQ(call("init_units_table", R"({"ignored":true})").error(), no_database);
  EXPECT_EQ(call("db_query", R"({"params":[]})").error(),
            bad("sql", "db_query", "command db_query missing required key sql"));
  // An object with the index as its key is not taken for a list.
  EXPECT_EQ(call("db_query", R"({"sql":"SELECT 1","params":{"0":1}})").error(),
            bad("params", "db_query", "invalid type: map, expected a sequence"));
  // params is required even though this statement has no placeholders. Absent and null each get
  // their own reason, and an empty list, as in the db_query call below, is how to pass none.
  EXPECT_EQ(call("db_execute", R"({"sql":"DELETE FROM users"})").error(),
            bad("params", "db_execute", "command db_execute missing required key params"));
  EXPECT_EQ(call("db_execute", R"({"sql":"DELETE FROM users","params":null})").error(),
            bad("params", "db_execute", "invalid type: null, expected a sequence"));
  EXPECT_EQ(call("db_query", R"({"sql":"SELECT 1","params":[]})").error(), no_database);
  // There are no arguments to refuse here, so the answer comes from the body.
  EXPECT_EQ(call("db_close", "{}").error(), no_database);
  EXPECT_EQ(call("hash_password", "{}").error(),
            bad("password", "hash_password", "command hash_password missing required key password"));
  EXPECT_EQ(call("restore_database", "{}").error(),
            bad("backupPath", "restore_database", "command restore_database missing required key backupPath"));
  EXPECT_EQ(call("save_backup_to_path", R"({"destPath":null})").error(),
            bad("destPath", "save_backup_to_path", "invalid type: null, expected a string"));
  EXPECT_EQ(call("create_daily_backup", R"({"customDir":7})").error(),
            bad("customDir", "create_daily_backup", "invalid type: integer `7`, expected a string"));
}

TEST_F(SignedIn, RefusedSettingsWriteNothing) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const auto folder = std::filesystem::temp_directory_path() / ("korvel-dispatch-" + std::to_string(::getpid()));
  // Clears leftovers first, so that finding the folder later can only mean it was created after
  // this point.
  std::filesystem::remove_all(folder);
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  // PORT stands unquoted, so the text put in its place decides the JSON type: 70000 becomes a
  // number, while "3306" with its quotes becomes a string.
  const std::string args = R"({"host":"h","port":PORT,"user":"u","password":"p","database":"d"})";
  auto with_port = [&](std::string_view port) {
    std::string text = args;
    // The search is case-sensitive, so it skips the "port" key and finds the four-letter marker.
    // Passing -1 turns it into "port":-1.
    text.replace(text.find("PORT"), 4, port);
    return call("save_env_config", text);
  };
  // u16 holds 0 to 65535. A whole number outside that range is reported as an invalid value, while
  // a wrong JSON type is an invalid type.
  EXPECT_EQ(with_port("70000").error(), bad("port", "save_env_config", "invalid value: integer `70000`, expected u16"));
  EXPECT_EQ(with_port("-1").error(), bad("port", "save_env_config", "invalid value: integer `-1`, expected u16"));
  // 3306 would fit the range, but as a string it is refused for its type and not converted.
  EXPECT_EQ(with_port(R"("3306")").error(),
            bad("port", "save_env_config", R"(invalid type: string "3306", expected u16)"));
  // Must run before the cleanup below. It checks the data folder itself, so even an empty
  // directory left by a refused call would fail.
  EXPECT_FALSE(std::filesystem::exists(folder));
  std::filesystem::remove_all(folder);
}

TEST_F(SignedIn, AnswersWithoutDatabase) {
  // A body that answers no value gives null; one with a value gives its JSON.
  const auto config = call("get_env_config", R"({"extra":1})");
  // Guards the two reads through config below. The unknown key "extra" does not prevent an answer.
  ASSERT_TRUE(config.has_value()) << config.error();
  // An opening brace shows the value was encoded as a JSON object, not as a quoted string or null.
  EXPECT_EQ(config->front(), '{');
  // Looks for the key alone, so the test does not depend on which host is configured.
  EXPECT_NE(config->find("\"host\":"), std::string::npos);
  // rfind with position 0 can match only at the start, so a result of 0 means the error begins
  // with this prefix. The detail after it is left unchecked.
  EXPECT_EQ(call("verify_password", R"({"password":"x","hash":"not a hash"})")
                .error()
                .rfind("Password verification error: ", 0),
            0u);
}

}  // namespace
}  // namespace korvel::commands
