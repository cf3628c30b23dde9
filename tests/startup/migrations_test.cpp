// The table-initialisation commands and the data migration on real databases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema_fixture.h"
#include "startup/chart_of_accounts.h"
#include "startup/migrations.h"
#include "startup/table_init.h"

namespace korvel::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

using Command = Result<std::string> (*)(db::DbState&);

struct NamedCommand {
  const char* name;
  Command run;
};

const std::vector<NamedCommand> kTableCommands{
    {"init_account_currency_balances_table", startup::init_account_currency_balances_table},
    {"init_account_transactions_table", startup::init_account_transactions_table},
    {"init_accounts_table", startup::init_accounts_table},
    {"init_coa_categories_table", startup::init_coa_categories_table},
    {"init_company_settings_table", startup::init_company_settings_table},
    {"init_currencies_table", startup::init_currencies_table},
    {"init_currency_exchange_rates_table", startup::init_currency_exchange_rates_table},
    {"init_customers_table", startup::init_customers_table},
    {"init_deductions_table", startup::init_deductions_table},
    {"init_employees_table", startup::init_employees_table},
    {"init_expense_types_table", startup::init_expense_types_table},
    {"init_expenses_table", startup::init_expenses_table},
    {"init_journal_entries_table", startup::init_journal_entries_table},
    {"init_journal_entry_lines_table", startup::init_journal_entry_lines_table},
    {"init_products_table", startup::init_products_table},
    {"init_purchase_payments_table", startup::init_purchase_payments_table},
    {"init_purchases_table", startup::init_purchases_table},
    {"init_salaries_table", startup::init_salaries_table},
    {"init_sale_discount_codes_table", startup::init_sale_discount_codes_table},
    {"init_sales_table", startup::init_sales_table},
    {"init_services_table", startup::init_services_table},
    {"init_suppliers_table", startup::init_suppliers_table},
    {"init_unit_groups_table", startup::init_unit_groups_table},
    {"init_units_table", startup::init_units_table},
    {"init_users_table", startup::init_users_table},
};

using MigrationsTest = SchemaTest;

TEST_F(MigrationsTest, EveryTableCommandOnAFullSchemaAnswersOkAndChangesNothing) {
  ASSERT_EQ(kTableCommands.size(), 25u);
  make_schema();
  auto before = snapshot();
  for (int round = 0; round < 2; ++round) {
    for (const auto& command : kTableCommands) {
      EXPECT_EQ(command.run(state_), Result<std::string>("OK")) << command.name;
    }
  }
  EXPECT_EQ(snapshot(), before);
}

TEST(TableCommands, NeedAnOpenDatabaseAndAnUnpoisonedLock) {
  std::vector<NamedCommand> all = kTableCommands;
  all.push_back({"migrate_existing_data", startup::migrate_existing_data});
  all.push_back({"init_standard_coa_categories", startup::init_standard_coa_categories});

  db::DbState empty;
  db::DbState poisoned;
  poisoned.poison();
  for (const auto& command : all) {
    EXPECT_EQ(command.run(empty), Result<std::string>(fail("No database is currently open"))) << command.name;
    EXPECT_EQ(command.run(poisoned), Result<std::string>(fail("Lock error: poisoned lock: another task failed inside")))
        << command.name;
  }
}

TEST_F(MigrationsTest, MissingColumnsAreAdded) {
  make_schema();
  auto full = snapshot();
  run("ALTER TABLE sales DROP COLUMN discount_code_id");
  run("ALTER TABLE sale_items DROP COLUMN discount_type, DROP COLUMN discount_value");
  run("ALTER TABLE users DROP COLUMN profile_picture");
  run("ALTER TABLE company_settings DROP COLUMN auto_backup_dir");
  run("ALTER TABLE company_settings MODIFY COLUMN logo TEXT");
  run("ALTER TABLE employees MODIFY COLUMN photo_path TEXT");
  run("DROP TABLE sale_discount_codes");

  for (auto command : {startup::init_sales_table, startup::init_users_table, startup::init_company_settings_table,
                       startup::init_sale_discount_codes_table, startup::init_employees_table}) {
    EXPECT_EQ(command(state_), Result<std::string>("OK"));
  }
  // The columns come back last in their tables; compare them by name and type.
  auto column = [&](const std::string& table, const std::string& name) {
    return texts(
        "SELECT CONCAT_WS(' ', column_type, is_nullable, IFNULL(column_default, '-')) FROM "
        "information_schema.columns WHERE table_schema = DATABASE() AND table_name = ? AND column_name = ?",
        db::params(table, name));
  };
  using Lines = std::vector<std::string>;
  EXPECT_EQ(column("sales", "discount_code_id"), Lines{"bigint(20) YES NULL"});
  EXPECT_EQ(column("sale_items", "discount_type"), Lines{"text YES NULL"});
  EXPECT_EQ(column("sale_items", "discount_value"), Lines{"double NO 0"});
  EXPECT_EQ(column("users", "profile_picture"), Lines{"mediumtext YES NULL"});
  EXPECT_EQ(column("company_settings", "auto_backup_dir"), Lines{"text YES NULL"});
  EXPECT_EQ(column("company_settings", "logo"), Lines{"mediumtext YES NULL"});
  EXPECT_EQ(column("employees", "photo_path"), Lines{"mediumtext YES NULL"});
  EXPECT_EQ(count("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE() "
                  "AND table_name = 'sale_discount_codes'"),
            10);
}

TEST_F(MigrationsTest, MissingTables) {
  make_schema();
  run("SET FOREIGN_KEY_CHECKS = 0");
  run("DROP TABLE sales");
  run("DROP TABLE company_settings");
  run("DROP TABLE employees");
  run("SET FOREIGN_KEY_CHECKS = 1");
  EXPECT_EQ(startup::init_sales_table(state_), Result<std::string>("OK"));
  EXPECT_EQ(startup::init_employees_table(state_), Result<std::string>("OK"));
  auto company = startup::init_company_settings_table(state_);
  ASSERT_FALSE(company.has_value());
  // The database's own text, with no prefix of ours.
  EXPECT_THAT(company.error(),
              AllOf(Not(StartsWith("Failed")), HasSubstr("ERROR 1146 (42S02)"), HasSubstr("company_settings")));
}

class MigrateExistingDataTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    make_schema();
    run("INSERT INTO customers (full_name, phone, address) VALUES ('c', 'p', 'a')");
  }

  std::vector<std::string> balances() {
    return texts(
        "SELECT CONCAT_WS('|', account_id, currency_id, balance) FROM account_currency_balances ORDER BY account_id");
  }
};

TEST_F(MigrateExistingDataTest, CopiesNonZeroBalancesAndGivesSalesTheBaseCurrency) {
  auto dollar = count("SELECT id FROM currencies WHERE name = 'دالر'");
  run("INSERT INTO accounts (id, name, currency_id, current_balance) VALUES (1, 'zero', " + std::to_string(dollar) +
      ", 0)");
  run("INSERT INTO accounts (id, name, current_balance) VALUES (2, 'none', 250.5)");
  run("INSERT INTO accounts (id, name, currency_id, current_balance) VALUES (3, 'dollar', " + std::to_string(dollar) +
      ", -12)");
  run("INSERT INTO sales (id, customer_id, date, total_amount, base_amount, exchange_rate) "
      "VALUES (1, 1, '2024-01-01', 80, 0, 3)");
  run("INSERT INTO sales (id, customer_id, date, currency_id, total_amount, base_amount) "
      "VALUES (2, 1, '2024-01-01', " +
      std::to_string(dollar) + ", 70, 0)");
  auto base = count("SELECT id FROM currencies WHERE base = 1");

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(startup::migrate_existing_data(state_),
              Result<std::string>("Migration completed. Migrated 2 account balances."));
    EXPECT_EQ(balances(), (std::vector<std::string>{"2|" + std::to_string(base) + "|250.5",
                                                    "3|" + std::to_string(dollar) + "|-12"}));
    EXPECT_EQ(
        texts("SELECT CONCAT_WS('|', id, currency_id, exchange_rate, base_amount) FROM sales ORDER BY id"),
        (std::vector<std::string>{"1|" + std::to_string(base) + "|1|80", "2|" + std::to_string(dollar) + "|1|0"}));
  }

  // A balance already there is overwritten with the account's current one.
  run("UPDATE accounts SET current_balance = 300 WHERE id = 2");
  EXPECT_EQ(startup::migrate_existing_data(state_),
            Result<std::string>("Migration completed. Migrated 2 account balances."));
  EXPECT_EQ(balances().front(), "2|" + std::to_string(base) + "|300");
}

TEST_F(MigrateExistingDataTest, FallbackWithoutABaseCurrency) {
  run("UPDATE currencies SET base = 0");
  auto first = count("SELECT id FROM currencies LIMIT 1");
  run("INSERT INTO accounts (id, name, current_balance) VALUES (1, 'none', 5)");
  EXPECT_EQ(startup::migrate_existing_data(state_),
            Result<std::string>("Migration completed. Migrated 1 account balances."));
  EXPECT_EQ(balances(), std::vector<std::string>{"1|" + std::to_string(first) + "|5"});
}

TEST_F(MigrateExistingDataTest, FallbackWithoutAnyCurrencyIsOne) {
  run("SET FOREIGN_KEY_CHECKS = 0");
  run("DELETE FROM currencies");
  run("INSERT INTO sales (id, customer_id, date, total_amount) VALUES (1, 1, '2024-01-01', 9)");
  EXPECT_EQ(startup::migrate_existing_data(state_),
            Result<std::string>("Migration completed. Migrated 0 account balances."));
  run("SET FOREIGN_KEY_CHECKS = 1");
  EXPECT_EQ(texts("SELECT CONCAT_WS('|', currency_id, base_amount) FROM sales"), std::vector<std::string>{"1|9"});
}

// A write that fails half-way leaves no balance and no sale changed.
TEST_F(MigrateExistingDataTest, FailureLeavesNothingBehind) {
  run("INSERT INTO accounts (id, name, current_balance) VALUES (1, 'fine', 10)");
  run("SET FOREIGN_KEY_CHECKS = 0");
  run("INSERT INTO accounts (id, name, currency_id, current_balance) VALUES (2, 'broken', 999, 20)");
  run("SET FOREIGN_KEY_CHECKS = 1");
  run("INSERT INTO sales (id, customer_id, date, total_amount) VALUES (1, 1, '2024-01-01', 9)");

  auto migrated = startup::migrate_existing_data(state_);
  ASSERT_FALSE(migrated.has_value());
  EXPECT_THAT(migrated.error(),
              AllOf(StartsWith("Failed to update account currency balance: "), HasSubstr("ERROR 1452 (23000)")));
  EXPECT_TRUE(balances().empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM sales WHERE currency_id IS NULL"), 1);
}

TEST_F(MigrationsTest, MigrateReportsAMissingTableWithItsPrefix) {
  make_schema();
  run("SET FOREIGN_KEY_CHECKS = 0");
  run("DROP TABLE accounts");
  run("SET FOREIGN_KEY_CHECKS = 1");
  auto migrated = startup::migrate_existing_data(state_);
  ASSERT_FALSE(migrated.has_value());
  EXPECT_THAT(migrated.error(), AllOf(StartsWith("Failed to fetch accounts: "), HasSubstr("ERROR 1146 (42S02)")));
}

// The reports' date indexes come with the schema, come back on the next opening when
// one was dropped, and a database whose table cannot take one still opens.
TEST_F(MigrationsTest, ReportDateIndexesAreAddedWhereMissing) {
  const std::string indexes =
      "SELECT CONCAT(table_name, '.', column_name, '(', sub_part, ')') FROM information_schema.statistics "
      "WHERE table_schema = DATABASE() AND index_name LIKE 'idx\\_%\\_date'";
  const std::vector<std::string> all{"account_transactions.transaction_date(10)", "expenses.date(10)",
                                     "purchases.date(10)", "sales.date(10)"};
  make_schema();
  EXPECT_EQ(sorted_texts(indexes), all);

  run("DROP INDEX idx_sales_date ON sales");
  make_schema();
  EXPECT_EQ(sorted_texts(indexes), all);

  run("DROP INDEX idx_expenses_date ON expenses");
  run("DROP INDEX idx_purchases_date ON purchases");
  run("ALTER TABLE expenses DROP COLUMN date");
  make_schema();
  EXPECT_EQ(sorted_texts(indexes), (std::vector<std::string>{"account_transactions.transaction_date(10)",
                                                             "purchases.date(10)", "sales.date(10)"}));
}

}  // namespace
}  // namespace korvel::test
