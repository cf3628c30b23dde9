/*
 * Opens, creates, closes and reports on the single database holder kept in DbState. Opening and
 * creating both end in open_and_replace(), which prepares a new holder first and swaps it in under
 * the lock. Closing empties the slot, and the two queries lock it just to look at the current
 * holder.
 */
#include "db_commands/connection_commands.h"

#include "db/connection.h"
#include "db/env_connect_options.h"
#include "startup/schema.h"
#include "store/locked_database.h"

namespace korvel::db_commands {

namespace {

constexpr std::string_view kDefaultName = "korvel";

// Connects and initialises a new holder without holding the state; only a
// holder that got that far replaces the open one.
Result<std::string> open_and_replace(db::DbState& state, db::ConnectOptions opts) {
  db::Database fresh(std::move(opts));
  // Returning here or on the next line leaves the holder in the state untouched, so a failed open
  // does not cost the user a working connection.
  if (auto opened = fresh.open(); !opened) return fail("Failed to open database: " + opened.error());
  if (auto schema = startup::init_schema(fresh); !schema) return fail("Failed to init schema: " + schema.error());
  KORVEL_TRY(auto slot, state.lock());
  // Read before the move below, which leaves fresh without its contents.
  std::string label = fresh.label();
  *slot = std::move(fresh);  // the old holder, if any, disconnects here
  return label;
}

// `name` as a quoted identifier: every backquote doubled.
std::string quote_identifier(std::string_view name) {
  // An identifier cannot be bound as a placeholder, so the name has to be quoted into the SQL: a`b
  // becomes `a``b`.
  std::string quoted = "`";
  for (char c : name) {
    if (c == '`') quoted += '`';
    quoted += c;
  }
  return quoted + "`";
}

}  // namespace

Result<std::string> db_open(db::DbState& state, std::string_view /*db_name*/) {
  KORVEL_TRY(std::string label, open_and_replace(state, db::mysql_opts_from_env()));
  return "Database opened: " + label;
}

Result<std::string> db_create(db::DbState& state, std::string_view db_name) {
  db::ConnectOptions opts = db::mysql_opts_from_env();
  std::string name(db_name.empty() ? opts.database.value_or(std::string(kDefaultName)) : std::string(db_name));
  {
    db::ConnectOptions server = opts;
    // Connecting with a default database that does not exist yet would fail before it could be
    // created.
    server.database.reset();
    KORVEL_TRY_PREFIX(db::Connection conn, db::Connection::connect(server), "Failed to connect to MySQL: ");
    if (auto created = conn.run_text("CREATE DATABASE IF NOT EXISTS " + quote_identifier(name)); !created)
      return fail("Failed to create database: " + created.error());
  }
  // The chosen name is put back into the options, so the holder opens the database just created
  // even when the name came from the argument or the default.
  opts.database = name;
  KORVEL_TRY(std::string label, open_and_replace(state, std::move(opts)));
  (void)label;
  return "Database created and opened: " + name;
}

Result<std::string> db_close(db::DbState& state) {
  KORVEL_TRY(auto slot, state.lock());
  if (!slot->has_value()) return fail(std::string(store::kNoDatabaseText));
  std::optional<db::Database> taken = std::move(*slot);
  // Moving out of an optional leaves it engaged, so it must be reset explicitly. Doing this before
  // close() keeps the state empty even when closing fails.
  slot->reset();
  auto closed = taken->close();
  taken.reset();
  if (!closed) return fail("Failed to close database: " + closed.error());
  return std::string("Database closed successfully");
}

Result<bool> db_is_open(db::DbState& state) {
  KORVEL_TRY(auto slot, state.lock());
  if (!slot->has_value()) return false;
  // A holder in the slot does not settle the answer; the holder itself is asked.
  return (*slot)->is_open();
}

Result<std::string> get_database_path(db::DbState& state) {
  KORVEL_TRY(auto slot, state.lock());
  if (!slot->has_value()) return std::string("No database connected");
  return "Connected to " + (*slot)->label();
}

}  // namespace korvel::db_commands
