#pragma once
// A fresh database with the schema, a small shop on it (accounts in two currencies,
// products with unit ratios, customers, suppliers, expense types), an app signed in
// over it, and a second connection of the test's own that reads and faults the books.
#include <memory>
#include <string>
#include <string_view>

#include "commands/app_state.h"
#include "db/database.h"
#include "util/result.h"

namespace korvel::ledger {

class Books {
 public:
  // Opens everything; a failure is the reason text.
  static Result<std::unique_ptr<Books>> open();

  // One more app over the same database, signed in and opened: a second till.
  Result<std::unique_ptr<commands::AppState>> another_till() const;

  commands::AppState& app() { return *app_; }
  db::Database& checker() { return checker_; }
  // The database's connection settings, for connections of a test's own.
  const db::ConnectOptions& options() const { return options_; }

  // Every table's checksum in one text: equal texts, equal tables.
  Result<std::string> snapshot();

 private:
  explicit Books(db::ConnectOptions options) : options_(options), checker_(std::move(options)) {}
  Result<void> seed();

  db::ConnectOptions options_;
  db::Database checker_;
  std::unique_ptr<commands::AppState> app_;
};

// Signs an app in and opens the database named by the MYSQL_* settings.
Result<void> sign_in_and_open(commands::AppState& app);

// Runs one INSERT on `db` and answers the id it gave.
Result<std::int64_t> insert_row(db::Database& db, const std::string& sql);

}  // namespace korvel::ledger
