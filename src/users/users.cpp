#include "users/users.h"

#include <utility>
#include <vector>

#include "db/row.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "users/passwords.h"

namespace korvel::users {
namespace {

using records::LoginResponse;
using records::User;

constexpr std::string_view kRefused = "Invalid username or password";
constexpr std::string_view kTaken = "Username or email already exists";

// A users row as login reads it: the answered user and the stored hash.
struct StoredUser {
  User user;
  std::string password_hash;
};

// Reads the answered columns of a users row; `first` is where `full_name` stands (after
// id, username, email and, for login, password_hash). A NULL role reads as "user" and a
// NULL is_active as 1, the columns' defaults.
Result<User> read_user(const db::Row& row, std::size_t first) {
  User u;
  KORVEL_TRY(u.id, db::column_as_int64(row, 0));
  KORVEL_TRY(u.username, db::column_as_text(row, 1));
  KORVEL_TRY(u.email, db::column_as_text(row, 2));
  KORVEL_TRY(u.full_name, db::column_as_opt_string(row, first));
  KORVEL_TRY(u.phone, db::column_as_opt_string(row, first + 1));
  KORVEL_TRY(auto role, db::column_as_opt_string(row, first + 2));
  u.role = role.value_or("user");
  KORVEL_TRY(auto active, db::column_as_opt_int64(row, first + 3));
  u.is_active = active.value_or(1);
  KORVEL_TRY(u.profile_picture, db::column_as_opt_string(row, first + 4));
  KORVEL_TRY(u.created_at, db::column_as_string(row, first + 5));
  KORVEL_TRY(u.updated_at, db::column_as_string(row, first + 6));
  return u;
}

Result<StoredUser> map_stored_user(const db::Row& row) {
  StoredUser s;
  KORVEL_TRY(s.user, read_user(row, 4));
  KORVEL_TRY(s.password_hash, db::column_as_text(row, 3));
  return s;
}

LoginResponse refusal(std::string_view message) { return {false, std::nullopt, std::string(message)}; }

std::string column_list_sql(std::string_view head, std::string_view tail) {
  std::string sql(head);
  sql += kUserColumns;
  sql += tail;
  return sql;
}

}  // namespace

Result<User> map_user(const db::Row& row) { return read_user(row, 3); }

Result<LoginResponse> login_user(db::DbState& state, std::string_view username, std::string_view password) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<LoginResponse> {
    const std::string sql =
        "SELECT id, username, email, password_hash, full_name, phone, role, is_active, profile_picture, created_at, "
        "updated_at FROM users WHERE username = ? OR email = ?";
    KORVEL_TRY_PREFIX(auto rows, db.query(sql, db::params(username, username), map_stored_user),
                      "Database query error: ");
    if (rows.empty()) return refusal(kRefused);

    // Only the first row the server gives is compared, as a user name may equal another's e-mail.
    StoredUser& found = rows.front();
    KORVEL_TRY(bool matches, verify_password(password, found.password_hash));
    if (!matches || found.user.is_active == 0) return refusal(kRefused);
    return LoginResponse{true, std::move(found.user), "Login successful"};
  });
}

Result<LoginResponse> register_user(db::DbState& state, std::string_view username, std::string_view email,
                                    std::string_view password) {
  return store::with_open_database(state, [&](db::Database& db) -> Result<LoginResponse> {
    KORVEL_TRY(std::string hash, hash_password(password));

    // Check, insert and read back in one retrying transaction: a failed read-back leaves no
    // account behind, an answered account is one that stays stored, and the read-back takes
    // the id this insert gave, not another till's row.
    return db.in_transaction("Database query error: ", [&](db::Transaction& scope) -> Result<LoginResponse> {
      KORVEL_TRY_PREFIX(auto taken,
                        db.query("SELECT id FROM users WHERE username = ? OR email = ?", db::params(username, email),
                                 db::single<std::int64_t>()),
                        "Database query error: ");
      if (!taken.empty()) return refusal(kTaken);

      // Another till registering the same name or address after the check: the unique
      // keys refuse the second insert, which is the check's answer all the same.
      auto inserted = db.execute("INSERT INTO users (username, email, password_hash) VALUES (?, ?, ?)",
                                 db::params(username, email, hash));
      if (!inserted && db::is_duplicate_key(inserted.error())) return refusal(kTaken);
      if (!inserted) return fail("Failed to insert user: " + inserted.error());
      KORVEL_TRY(std::int64_t id, store::last_insert_id(db, "Failed to fetch user: "));
      KORVEL_TRY_PREFIX(auto created,
                        db.query(column_list_sql("SELECT ", " FROM users WHERE id = ?"), db::params(id), map_user),
                        "Failed to fetch user: ");
      if (created.empty()) return fail("Failed to retrieve created user");
      if (auto committed = scope.commit(); !committed) return fail("Failed to insert user: " + committed.error());
      return LoginResponse{true, std::move(created.front()), "User registered successfully"};
    });
  });
}

}  // namespace korvel::users
