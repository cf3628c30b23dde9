#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "db/database.h"
#include "startup/schema.h"
#include "support/test_db.h"

namespace korvel::test {

// A signed-in run whose shared state holds a fresh database with the schema and its
// seed rows (five currencies, "افغانی" the base one). Commands go through dispatch,
// as the interface calls them; db() reaches the same database directly.
class MoneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.db.lock().value()->emplace(fresh_database());
    ASSERT_TRUE(db().open().has_value());
    auto made = startup::init_schema(db());
    ASSERT_TRUE(made.has_value()) << made.error();
    app.session.sign_in({1, "tester"});
  }

  db::Database& db() { return **app.db.lock().value(); }

  Result<std::string> call(std::string_view name, std::string_view args) {
    return commands::dispatch_command(app, name, args);
  }
  // The answer of a call that must succeed.
  std::string ok(std::string_view name, std::string_view args) {
    auto answer = call(name, args);
    EXPECT_TRUE(answer.has_value()) << name << " " << args << ": " << answer.error();
    return answer.value_or("");
  }

  void run(const std::string& sql, db::Params params = {}) {
    auto done = db().execute(sql, std::move(params));
    ASSERT_TRUE(done.has_value()) << sql << ": " << done.error();
  }
  template <class T>
  T one(const std::string& sql, db::Params params = {}) {
    auto rows = db().query(sql, std::move(params), db::single<T>());
    EXPECT_TRUE(rows.has_value() && rows->size() == 1) << sql << ": " << (rows ? "rows" : rows.error());
    return rows && !rows->empty() ? rows->front() : T{};
  }
  std::int64_t count(const std::string& table) { return one<std::int64_t>("SELECT COUNT(*) FROM " + table); }

  std::int64_t currency_id(std::string_view name) {
    return one<std::int64_t>("SELECT id FROM currencies WHERE name = ?", db::params(name));
  }
  // An account straight in the table, with no per-currency seed.
  std::int64_t add_account(std::string_view name, std::optional<std::string> type = std::nullopt, double initial = 0,
                           std::optional<std::int64_t> currency = std::nullopt) {
    run("INSERT INTO accounts (name, account_type, initial_balance, current_balance, currency_id) VALUES (?, ?, ?, ?, "
        "?)",
        db::params(name, type, initial, initial, currency));
    return one<std::int64_t>("SELECT MAX(id) FROM accounts");
  }
  // The per-currency balance, or none when its row does not exist.
  std::optional<double> currency_balance(std::int64_t account, std::int64_t currency) {
    auto rows = db().query("SELECT balance FROM account_currency_balances WHERE account_id = ? AND currency_id = ?",
                           db::params(account, currency), db::single<double>());
    EXPECT_TRUE(rows.has_value());
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front();
  }
  double stored_balance(std::int64_t account) {
    return one<double>("SELECT current_balance FROM accounts WHERE id = ?", db::params(account));
  }

  // Every row of the money tables, to show that a refused command wrote nothing.
  std::string money_rows() {
    std::string out;
    for (std::string_view table :
         {"accounts", "account_transactions", "account_currency_balances", "journal_entries", "journal_entry_lines",
          "currencies", "currency_exchange_rates", "coa_categories", "expenses", "expense_types"}) {
      auto sums = db().query("CHECKSUM TABLE " + std::string(table), {},
                             db::tuple_of<std::string, std::optional<std::int64_t>>());
      EXPECT_TRUE(sums.has_value()) << (sums ? "" : sums.error());
      if (sums && !sums->empty())
        out += std::string(table) + "=" + std::to_string(std::get<1>(sums->front()).value_or(-1)) + "\n";
    }
    return out;
  }

  // The cause a refusing trigger puts after a command's failure text.
  static constexpr std::string_view kRefused = "Server error: ERROR 1644 (45000): refused by test";

  // Makes the server refuse every `event` (INSERT, UPDATE, DELETE) on `table`.
  void refuse(std::string_view event, std::string_view table) {
    run("CREATE TRIGGER refuse_" + std::string(event) + "_" + std::string(table) + " BEFORE " + std::string(event) +
        " ON " + std::string(table) + " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'");
  }

  commands::AppState app;
};

}  // namespace korvel::test
