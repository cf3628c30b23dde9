/*
 * Sets up the books that the ledger tests work on. Books::open picks a fresh database, opens an
 * app on it through the command table, connects the checker and then seeds the shop through the
 * checker. The app goes first because its db_open creates the tables that the seeding fills. App
 * and checker hold separate connections, so a test can look at the tables without going through
 * the app.
 */
#include "ledger/books_fixture.h"

#include <array>
#include <cstdlib>

#include "commands/dispatch.h"
#include "startup/schema_sql.h"
#include "support/test_db.h"

namespace korvel::ledger {

namespace {

// Accounts as the money commands look for them: "Cash"/"Bank" assets are the counter
// accounts of deposits, "Receivable" the other side of sale payments.
constexpr std::array<std::string_view, 13> kShop{
    "INSERT INTO coa_categories (id, name, code, category_type, level) VALUES (1, 'Assets', 'L1', 'Asset', 0), "
    "(2, 'Expenses', 'L5', 'Expense', 0)",
    "UPDATE currencies SET rate = 70 WHERE id = 2",
    "INSERT INTO accounts (id, name, currency_id, coa_category_id, account_code, account_type, initial_balance, "
    "current_balance) VALUES "
    "(1, 'Main Cash', 1, 1, 'A1', 'Asset', 5000, 5000), "
    "(2, 'Bank Dollar', 2, 1, 'A2', 'Asset', 300, 300), "
    "(3, 'Customer Receivable', 1, 1, 'A3', 'Asset', 0, 0), "
    "(4, 'Shop Till', 1, 1, 'A4', 'Asset', 120.5, 120.5), "
    "(5, 'Running Costs', 1, 2, 'E1', 'Expense', 0, 0)",
    "INSERT INTO account_currency_balances (account_id, currency_id, balance) VALUES (1, 1, 5000), (2, 2, 300), "
    "(3, 1, 0), (4, 1, 120.5), (5, 1, 0)",
    "INSERT INTO customers (id, full_name, phone, address) VALUES (1, 'Karim', '0700', 'Kabul'), "
    "(2, 'Nawid', '0701', 'Herat')",
    "INSERT INTO suppliers (id, full_name, phone, address) VALUES (1, 'First Supplier', '0702', 'Kabul'), "
    "(2, 'Second Supplier', '0703', 'Mazar')",
    // Units 1 (ratio 1), 2 (12) and 3 (120) of one group, 4 (1) of another, as seeded.
    "INSERT INTO products (id, name, price, currency_id) VALUES (1, 'Green tea', 10, 1), (2, 'Sugar', 4.5, 1), "
    "(3, 'Rice', 80, 2)",
    "INSERT INTO expense_types (id, name) VALUES (1, 'Rent'), (2, 'Power')",
    "INSERT INTO services (id, name, price, currency_id) VALUES (1, 'Delivery', 50, 1)",
    "INSERT INTO purchases (id, supplier_id, date, currency_id, total_amount, batch_number) VALUES "
    "(1, 1, '2024-05-01', 1, 1210, 'BATCH-000001')",
    "INSERT INTO purchase_items (id, purchase_id, product_id, unit_id, per_price, amount, total) VALUES "
    "(1, 1, 1, 2, 60, 10, 600), (2, 1, 2, 1, 3, 200, 600)",
    "INSERT INTO purchase_additional_costs (purchase_id, name, amount) VALUES (1, 'Transport', 10)",
    "INSERT INTO sale_discount_codes (code, type, value, min_purchase) VALUES ('TEN', 'percent', 10, 0), "
    "('FIVE', 'fixed', 5, 20)",
};

}  // namespace

// db_open takes the database from MYSQL_DATABASE, so the "db" in the arguments selects nothing.
// Calling this again on an app that is already open replaces its connection.
Result<void> sign_in_and_open(commands::AppState& app) {
  app.session.sign_in({1, "ledger"});
  auto opened = commands::dispatch_command(app, "db_open", R"({"dbName":"db"})");
  if (!opened) return fail("db_open: " + opened.error());
  return {};
}

// LAST_INSERT_ID belongs to the connection, so inserts on other connections can't disturb it. It
// reports only ids the server generated, so the INSERT must leave the id out.
Result<std::int64_t> insert_row(db::Database& db, const std::string& sql) {
  KORVEL_CHECK(db.execute(sql));
  KORVEL_TRY(auto ids, db.query("SELECT LAST_INSERT_ID()", {}, db::single<std::int64_t>()));
  return ids.front();
}

Result<std::unique_ptr<Books>> Books::open() {
  (void)test::use_fresh_database_env();
  db::ConnectOptions options = test::server_options();
  options.database = std::getenv("MYSQL_DATABASE");
  // The constructor is private and so out of make_unique's reach.
  std::unique_ptr<Books> books(new Books(options));
  books->app_ = std::make_unique<commands::AppState>();
  if (auto opened = sign_in_and_open(*books->app_); !opened) return fail(opened.error());
  if (auto checker = books->checker_.open(); !checker) return fail("checker: " + checker.error());
  if (auto seeded = books->seed(); !seeded) return fail(seeded.error());
  return books;
}

Result<void> Books::seed() {
  // Later statements refer to rows of earlier ones by fixed id, so the order counts. The sums
  // agree too: purchase 1 is 10 times 60, plus 200 times 3, plus 10 for transport, which makes
  // 1210.
  for (auto sql : kShop)
    if (auto done = checker_.execute(sql); !done) return fail("seeding the shop: " + done.error());
  return {};
}

// Reads the environment again, so the MYSQL_* settings must still name this database when it is
// called.
Result<std::unique_ptr<commands::AppState>> Books::another_till() const {
  auto till = std::make_unique<commands::AppState>();
  if (auto opened = sign_in_and_open(*till); !opened) return fail(opened.error());
  return till;
}

Result<std::string> Books::snapshot() {
  std::string sql = "CHECKSUM TABLE ";
  bool first = true;
  for (const auto& table : startup::schema_tables()) {
    sql += first ? "" : ", ";
    sql += table.name;
    first = false;
  }
  // The server gives NULL for a table it can't sum, written as -1 so that the table still has its
  // entry in the text.
  KORVEL_TRY(auto sums, checker_.query(sql, {}, db::tuple_of<std::string, std::optional<std::int64_t>>()));
  std::string out;
  for (const auto& [table, sum] : sums) out += table + "=" + std::to_string(sum.value_or(-1)) + ";";
  return out;
}

}  // namespace korvel::ledger
