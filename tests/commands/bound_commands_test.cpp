// Bound commands answering through the table against a real database, those that no
// screen calls included: each answer is the body's, encoded by its kind.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "support/test_db.h"

namespace korvel::commands {
namespace {

struct WithDatabase : ::testing::Test {
  WithDatabase() {
    database = test::use_fresh_database_env();
    app.session.sign_in({1, "tester"});
  }
  std::string call(std::string_view name, std::string_view args) {
    auto answer = dispatch_command(app, name, args);
    EXPECT_TRUE(answer.has_value()) << name << ": " << answer.error();
    return answer.value_or("");
  }
  std::string database;
  AppState app;
};

TEST_F(WithDatabase, AnswersByKind) {
  EXPECT_EQ(call("db_is_open", "{}"), "false");
  EXPECT_EQ(call("get_database_path", "{}"), R"("No database connected")");
  EXPECT_TRUE(call("db_open", R"({"dbName":"ignored"})").starts_with(R"("Database opened: )"));
  EXPECT_EQ(call("db_is_open", "{}"), "true");
  EXPECT_NE(call("get_database_path", "{}").find(database), std::string::npos);

  // Text answers, from commands the screens never call among them.
  EXPECT_EQ(call("init_currency_exchange_rates_table", "{}"), R"("OK")");
  EXPECT_EQ(call("init_company_settings_table", "{}"), R"("OK")");
  EXPECT_EQ(call("migrate_existing_data", "{}"), R"("Migration completed. Migrated 0 account balances.")");
  EXPECT_TRUE(call("get_mysql_connection_string", "{}").starts_with(R"("mysql://)"));

  // Parameters: an empty list runs the statement without any.
  EXPECT_EQ(call("db_query", R"({"sql":"SELECT 1 AS one, NULL AS nothing","params":[]})"),
            R"({"columns":["one","nothing"],"rows":[[1,null]]})");
  EXPECT_EQ(call("db_execute", R"({"sql":"UPDATE users SET role = ? WHERE id < 0","params":["admin"]})"),
            R"({"rows_affected":0})");

  // Optional arguments absent and null reach the body alike.
  const auto stored = call("update_company_settings", R"({"name":"Co","logo":null,"autoBackupDir":"/tmp/b"})");
  EXPECT_NE(stored.find(R"("auto_backup_dir":"/tmp/b")"), std::string::npos) << stored;
  const auto cleared = call("update_company_settings", R"({"name":"Co"})");
  EXPECT_NE(cleared.find(R"("auto_backup_dir":null)"), std::string::npos) << cleared;
  EXPECT_EQ(call("get_company_settings", "{}"), cleared);

  EXPECT_EQ(call("db_close", "{}"), R"("Database closed successfully")");
  EXPECT_EQ(dispatch_command(app, "db_close", "{}").error(), "No database is currently open");
}

}  // namespace
}  // namespace korvel::commands
