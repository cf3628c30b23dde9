#include "startup/migrations.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "db/database.h"
#include "startup/column_changes.h"
#include "startup/schema_sql.h"
#include "store/base_currency.h"

namespace korvel::startup {

namespace {

// Runs each statement in turn, whatever became of the ones before it.
template <std::size_t N>
void run_ignoring_failures(db::Database& db, const std::array<std::string_view, N>& statements) {
  for (auto sql : statements) (void)db.execute(sql);
}

// Makes each change that would change something, whatever became of the ones before it.
template <std::size_t N>
void change_ignoring_failures(db::Database& db, const std::array<ColumnChange, N>& changes) {
  for (const auto& change : changes) (void)change_column(db, change);
}

constexpr ColumnChange added(std::string_view table, std::string_view column, std::string_view sql) {
  return {ColumnChange::Kind::add, table, column, "", sql};
}

constexpr ColumnChange widened(std::string_view table, std::string_view column, std::string_view sql) {
  return {ColumnChange::Kind::modify, table, column, "mediumtext", sql};
}

// The server reports a column that is already there as error 1060.
bool is_duplicate_column(std::string_view error) {
  return error.find("Duplicate column") != std::string_view::npos || error.find("1060") != std::string_view::npos;
}

// The base currency, else the first currency there is, else 1.
Result<std::int64_t> fallback_currency(db::Database& db) {
  KORVEL_TRY(const auto base, store::base_currency_id(db));
  if (base) return *base;
  auto any = db.query("SELECT id FROM currencies LIMIT 1", {}, db::single<std::int64_t>());
  if (any && !any->empty()) return any->front();
  return 1;
}

}  // namespace

void add_sales_discount_columns(db::Database& db) {
  static constexpr std::array<ColumnChange, 8> kChanges{
      added("sales", "order_discount_type", "ALTER TABLE sales ADD COLUMN order_discount_type TEXT"),
      added("sales", "order_discount_value",
            "ALTER TABLE sales ADD COLUMN order_discount_value DOUBLE NOT NULL DEFAULT 0"),
      added("sales", "order_discount_amount",
            "ALTER TABLE sales ADD COLUMN order_discount_amount DOUBLE NOT NULL DEFAULT 0"),
      added("sales", "discount_code_id", "ALTER TABLE sales ADD COLUMN discount_code_id BIGINT"),
      added("sale_items", "discount_type", "ALTER TABLE sale_items ADD COLUMN discount_type TEXT"),
      added("sale_items", "discount_value",
            "ALTER TABLE sale_items ADD COLUMN discount_value DOUBLE NOT NULL DEFAULT 0"),
      added("sale_service_items", "discount_type", "ALTER TABLE sale_service_items ADD COLUMN discount_type TEXT"),
      added("sale_service_items", "discount_value",
            "ALTER TABLE sale_service_items ADD COLUMN discount_value DOUBLE NOT NULL DEFAULT 0"),
  };
  change_ignoring_failures(db, kChanges);
}

void add_users_profile_picture(db::Database& db) {
  static constexpr std::array<ColumnChange, 2> kChanges{
      added("users", "profile_picture", "ALTER TABLE users ADD COLUMN profile_picture MEDIUMTEXT"),
      widened("users", "profile_picture", "ALTER TABLE users MODIFY COLUMN profile_picture MEDIUMTEXT"),
  };
  change_ignoring_failures(db, kChanges);
}

void widen_products_image_path(db::Database& db) {
  static constexpr std::array<ColumnChange, 1> kChanges{
      widened("products", "image_path", "ALTER TABLE products MODIFY COLUMN image_path MEDIUMTEXT"),
  };
  change_ignoring_failures(db, kChanges);
}

void add_list_order_indexes(db::Database& db) {
  static constexpr std::array<std::string_view, 3> kStatements{
      "CREATE INDEX IF NOT EXISTS created_at_id ON products (created_at, id)",
      "CREATE INDEX IF NOT EXISTS created_at_id ON customers (created_at, id)",
      "CREATE INDEX IF NOT EXISTS created_at_id ON suppliers (created_at, id)",
  };
  run_ignoring_failures(db, kStatements);
}

void add_big_list_indexes(db::Database& db) {
  // A TEXT column takes only a prefix index, which no ORDER BY can use: the dates go
  // into a VARCHAR as long as every stored date fits it, so nothing is cut short.
  auto date_type = column_type(db, "sales", "date");
  if (date_type && *date_type == std::optional<std::string>("text")) {
    auto too_long =
        db.query("SELECT COUNT(*) FROM sales WHERE CHAR_LENGTH(date) > 255", {}, db::single<std::int64_t>());
    if (too_long && !too_long->empty() && too_long->front() == 0)
      (void)db.execute("ALTER TABLE sales MODIFY COLUMN date VARCHAR(255) NOT NULL");
  }
  // The sales page's newest first (date, then id) and the default order (date, then
  // creation time, then id): InnoDB appends the id to every secondary index.
  // The stock list sums each batch's sale lines: this index holds them in batch and
  // then id order, the order the sums were always taken in, so the sums stay the same.
  static constexpr std::array<std::string_view, 3> kStatements{
      "CREATE INDEX IF NOT EXISTS date_id ON sales (date)",
      "CREATE INDEX IF NOT EXISTS date_created_at_id ON sales (date, created_at)",
      "CREATE INDEX IF NOT EXISTS purchase_item_lines ON sale_items (purchase_item_id, id, unit_id, amount)",
  };
  run_ignoring_failures(db, kStatements);
}

void widen_employee_photo(db::Database& db) {
  static constexpr std::array<ColumnChange, 1> kChanges{
      widened("employees", "photo_path", "ALTER TABLE employees MODIFY COLUMN photo_path MEDIUMTEXT"),
  };
  change_ignoring_failures(db, kChanges);
}

Result<void> add_company_settings_columns(db::Database& db) {
  static constexpr std::array<ColumnChange, 2> kChanges{
      added("company_settings", "auto_backup_dir", "ALTER TABLE company_settings ADD COLUMN auto_backup_dir TEXT NULL"),
      widened("company_settings", "logo", "ALTER TABLE company_settings MODIFY COLUMN logo MEDIUMTEXT"),
  };
  for (const auto& change : kChanges) {
    auto done = change_column(db, change);
    if (!done && !is_duplicate_column(done.error())) return fail(std::move(done.error()));
  }
  return {};
}

Result<void> create_sale_discount_codes(db::Database& db) {
  auto done = db.execute(find_table("sale_discount_codes")->create_sql);
  if (!done) return fail("Failed to create sale_discount_codes table: " + done.error());
  return {};
}

void add_report_date_indexes(db::Database& db) {
  static constexpr std::array<std::string_view, 4> kStatements{
      "CREATE INDEX IF NOT EXISTS idx_sales_date ON sales (date(10))",
      "CREATE INDEX IF NOT EXISTS idx_purchases_date ON purchases (date(10))",
      "CREATE INDEX IF NOT EXISTS idx_expenses_date ON expenses (date(10))",
      "CREATE INDEX IF NOT EXISTS idx_account_transactions_date ON account_transactions (transaction_date(10))",
  };
  run_ignoring_failures(db, kStatements);
  add_big_list_indexes(db);
}

Result<std::int64_t> migrate_account_balances_and_sales(db::Database& db) {
  // One retrying scope over the reads and the writes: a failure half-way leaves no balance
  // or sale changed, and a run again reads the balances again. The accounts are locked by
  // id, as every money write takes them, so no till moves a balance between its read
  // here and its copy.
  return db.in_transaction("", [&](db::Transaction& scope) -> Result<std::int64_t> {
    KORVEL_TRY(auto currency, fallback_currency(db));
    KORVEL_TRY_PREFIX(auto accounts,
                      db.query("SELECT id, currency_id, current_balance FROM accounts ORDER BY id FOR UPDATE", {},
                               db::tuple_of<std::int64_t, std::optional<std::int64_t>, double>()),
                      "Failed to fetch accounts: ");
    std::int64_t migrated = 0;
    for (const auto& [account_id, account_currency, balance] : accounts) {
      if (balance == 0.0) continue;
      auto written = db.execute(
          "INSERT INTO account_currency_balances (account_id, currency_id, balance, updated_at) "
          "VALUES (?, ?, ?, CURRENT_TIMESTAMP) "
          "ON DUPLICATE KEY UPDATE balance = VALUES(balance), updated_at = CURRENT_TIMESTAMP",
          db::params(account_id, account_currency.value_or(currency), balance));
      if (!written) return fail("Failed to update account currency balance: " + written.error());
      ++migrated;
    }
    auto sales = db.execute(
        "UPDATE sales SET currency_id = ?, exchange_rate = 1, base_amount = total_amount WHERE currency_id IS NULL",
        db::params(currency));
    if (!sales) return fail("Failed to migrate sales: " + sales.error());
    if (auto committed = scope.commit(); !committed) return fail("Failed to migrate sales: " + committed.error());
    return migrated;
  });
}

}  // namespace korvel::startup
