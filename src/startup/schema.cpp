/*
 * Brings a database up to the expected tables while holding one named lock. existing_tables asks
 * which of the names in schema_tables are there; init_schema then creates each missing table in
 * list order and hands it to seed_table, which picks the seeding function by table name. The first
 * user's password hash is made before the first create and passed down in FirstUser. A failed
 * check, create or seed stops the run and comes back as text, with the tables already made left in
 * place.
 */
#include "startup/schema.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "db/database.h"
#include "db/named_lock.h"
#include "startup/migrations.h"
#include "startup/schema_sql.h"
#include "users/passwords.h"

namespace korvel::startup {

namespace {

constexpr std::string_view kSchemaLock = "korvel_schema";
constexpr int kSchemaLockSeconds = 60;

std::string env_or(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::string(fallback);
  return value;
}

// The first user's sign-in, from the settings.
struct FirstUser {
  std::string email;
  std::string password_hash;
};

// The transparent std::less<> lets callers look up a string_view without building a std::string
// for it.
Result<std::set<std::string, std::less<>>> existing_tables(db::Database& db) {
  std::string sql =
      "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() AND table_name IN (";
  db::Params names;
  for (const auto& table : schema_tables()) {
    // `names` is still empty at the first table, so the list grows as `?`, `?, ?` and so on, one
    // placeholder for each name pushed.
    sql += names.empty() ? "?" : ", ?";
    names.push_back(db::to_value(table.name));
  }
  sql += ")";
  KORVEL_TRY_PREFIX(auto rows, db.query(sql, std::move(names), db::single<std::string>()), "Failed to check schema: ");
  return std::set<std::string, std::less<>>(rows.begin(), rows.end());
}

Result<void> run_statement(db::Database& db, std::string_view sql, db::Params params = {}) {
  auto done = db.execute(sql, std::move(params));
  if (!done) return fail("Schema statement failed: " + done.error() + " | " + std::string(sql));
  return {};
}

Result<void> seed_currencies_table(db::Database& db) {
  // One statement carries all rows. `name` is UNIQUE, so IGNORE skips a name that is already
  // stored.
  std::string sql = "INSERT IGNORE INTO currencies (name, base, rate) VALUES ";
  db::Params values;
  for (const auto& currency : seed_currencies()) {
    sql += values.empty() ? "(?, ?, ?)" : ", (?, ?, ?)";
    values.push_back(db::to_value(currency.name));
    values.push_back(db::to_value(currency.base));
    values.push_back(db::to_value(currency.rate));
  }
  return run_statement(db, sql, std::move(values));
}

Result<void> seed_unit_groups_table(db::Database& db) {
  std::string sql = "INSERT IGNORE INTO unit_groups (name) VALUES ";
  db::Params values;
  for (auto name : seed_unit_groups()) {
    sql += values.empty() ? "(?)" : ", (?)";
    values.push_back(db::to_value(name));
  }
  return run_statement(db, sql, std::move(values));
}

// A unit whose group is missing writes no row.
Result<void> seed_units_table(db::Database& db) {
  static constexpr std::string_view kSql =
      "INSERT IGNORE INTO units (name, group_id, ratio, is_base) "
      "SELECT ?, id, ?, ? FROM unit_groups WHERE name = ? LIMIT 1";
  // The group id is looked up by name, so unit_groups has to be created and seeded before units;
  // the order of schema_tables sees to that.
  for (const auto& unit : seed_units()) {
    if (auto done = run_statement(db, kSql, db::params(unit.name, unit.ratio, unit.is_base, unit.group)); !done)
      return done;
  }
  return {};
}

Result<void> seed_company_settings_table(db::Database& db) {
  // The fixed id is what lets IGNORE work here: a second insert meets the same primary key and
  // leaves the stored row alone.
  return run_statement(db,
                       "INSERT IGNORE INTO company_settings (id, name, logo, phone, address, font) "
                       "VALUES (?, ?, NULL, NULL, NULL, NULL)",
                       db::params(static_cast<std::int64_t>(kCompanyRowId), kCompanySeedName));
}

Result<void> seed_users_table(db::Database& db, const FirstUser& user) {
  KORVEL_TRY_PREFIX(
      auto counts,
      db.query("SELECT COUNT(*) FROM users WHERE username = ?", db::params(kFirstUserName), db::single<std::int64_t>()),
      "Failed to check test user: ");
  // An existing first user keeps its email, hash and role, whatever the settings say now.
  if (!counts.empty() && counts.front() > 0) return {};
  auto inserted = db.execute("INSERT INTO users (username, email, password_hash, role) VALUES (?, ?, ?, ?)",
                             db::params(kFirstUserName, user.email, user.password_hash, kFirstUserRole));
  if (!inserted) return fail("Failed to insert test user: " + inserted.error());
  return {};
}

Result<void> seed_table(db::Database& db, std::string_view table, const std::optional<FirstUser>& first_user) {
  // The dereference relies on init_schema: it fills `first_user` exactly when `users` is missing,
  // and seeds `users` only in that case.
  if (table == "users") return seed_users_table(db, *first_user);
  if (table == "currencies") return seed_currencies_table(db);
  if (table == "unit_groups") return seed_unit_groups_table(db);
  if (table == "units") return seed_units_table(db);
  if (table == "company_settings") return seed_company_settings_table(db);
  // Tables without seed rows end here and stay empty, which counts as success.
  return {};
}

}  // namespace

FirstUserSettings first_user_settings() {
  return {env_or(kFirstUserEmailVar, kDefaultFirstUserEmail), env_or(kFirstUserPasswordVar, kDefaultFirstUserPassword)};
}

Result<void> init_schema(db::Database& db) {
  // Tills opening one empty database together: the first checks, creates and seeds,
  // the others wait and then find every table there.
  KORVEL_TRY_PREFIX(auto lock, db::NamedLock::take(db, kSchemaLock, kSchemaLockSeconds), "Failed to check schema: ");
  KORVEL_TRY(auto present, existing_tables(db));
  const bool users_missing = !present.contains("users");

  // Hash before any table is made, so a hashing failure leaves the database untouched
  // and the next opening starts over.
  std::optional<FirstUser> first_user;
  if (users_missing) {
    auto settings = first_user_settings();
    KORVEL_TRY_PREFIX(auto hash, users::hash_password(settings.password), "Failed to hash test password: ");
    first_user = FirstUser{std::move(settings.email), std::move(hash)};
  }

  // Each table is seeded right after it is made, and only then: a table that
  // already existed keeps its rows as they are.
  for (const auto& table : schema_tables()) {
    // The check is by name alone: a table that exists with older columns is not altered here.
    if (present.contains(table.name)) continue;
    // MySQL commits implicitly around CREATE TABLE, so it runs before the transaction opens and a
    // rollback of the seed rows does not remove the table.
    if (auto created = run_statement(db, table.create_sql); !created) return created;
    // The seed rows in a retrying scope of their own: all of a table's rows or none.
    auto seeded = db.in_transaction("Failed to seed " + std::string(table.name) + ": ",
                                    [&](db::Transaction& scope) -> Result<void> {
                                      KORVEL_CHECK(seed_table(db, table.name, first_user));
                                      return scope.commit();
                                    });
    if (!seeded) return seeded;
  }
  // The indexes need their tables, so they follow the loop. Neither call reports a failure, so a
  // missing index does not stop the database from opening.
  add_list_order_indexes(db);
  add_report_date_indexes(db);
  return {};
}

}  // namespace korvel::startup
