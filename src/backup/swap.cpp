#include "backup/swap.h"

#include <array>
#include <iostream>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace korvel::backup {

namespace {

// The server's limit on a database name, in characters (so at least as many bytes).
constexpr std::size_t kNameLimit = 64;

std::string identifier(std::string_view name) {
  std::string out = "`";
  for (char c : name) {
    if (c == '`') out += '`';
    out += c;
  }
  return out + "`";
}

std::string qualified(std::string_view database, std::string_view table) {
  return identifier(database) + "." + identifier(table);
}

// `live` with `suffix`, the live name shortened (at a character's start) to keep the whole
// within the server's limit.
std::string companion_name(std::string_view live, std::string_view suffix) {
  std::size_t keep = std::min(live.size(), kNameLimit - suffix.size());
  while (keep > 0 && keep < live.size() && (static_cast<unsigned char>(live[keep]) & 0xC0) == 0x80) --keep;
  return std::string(live.substr(0, keep)) + std::string(suffix);
}

db::ConnectOptions admin_options(const ToolConnection& conn) {
  db::ConnectOptions opts;
  opts.host = conn.host;
  opts.port = conn.port;
  if (!conn.user.empty()) opts.user = conn.user;
  if (!conn.password.empty()) opts.password = conn.password;
  opts.database = conn.database;
  return opts;
}

std::string text_of(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// A referential action as the server reports it, checked against the ones SQL has.
Result<std::string_view> referential_action(const std::string& reported) {
  static constexpr std::array<std::string_view, 5> kActions{"RESTRICT", "CASCADE", "SET NULL", "NO ACTION",
                                                            "SET DEFAULT"};
  for (std::string_view action : kActions)
    if (reported == action) return action;
  return fail("unknown referential action " + reported);
}

}  // namespace

RestoreSwap::RestoreSwap(const ToolConnection& conn)
    : admin_(admin_options(conn)),
      live_(conn.database),
      scratch_(companion_name(conn.database, "_restore_new")),
      replaced_(companion_name(conn.database, "_restore_old")) {}

Result<void> RestoreSwap::prepare() {
  KORVEL_CHECK(admin_.open());
  // Key checks off, as in the dump's own statements: a table the swap moves out may still
  // be named by a key of a table the dump does not have.
  KORVEL_CHECK(admin_.execute("SET SESSION foreign_key_checks = 0"));
  KORVEL_TRY(auto got,
             admin_.query("SELECT GET_LOCK(?, 0)", db::params(scratch_), db::single<std::optional<std::int64_t>>()));
  if (got.empty() || got.front() != 1) return fail("another restore of " + live_ + " is running");
  locked_ = true;
  drop_leftovers();
  KORVEL_CHECK(admin_.execute("CREATE DATABASE " + identifier(scratch_)));
  return {};
}

Result<void> RestoreSwap::swap_in() {
  const std::string tables_sql = "SELECT table_name FROM information_schema.tables WHERE table_schema = ?";
  KORVEL_TRY(std::vector<std::string> loaded,
             admin_.query(tables_sql, db::params(scratch_), db::single<std::string>()));
  KORVEL_TRY(std::vector<std::string> present, admin_.query(tables_sql, db::params(live_), db::single<std::string>()));
  // A dump of this database always has tables: none means it was made of another one.
  if (loaded.empty()) return fail("the dump holds no table of this database");
  const std::set<std::string> in_books(present.begin(), present.end());

  // The books' table goes out before the loaded one takes its name, all in one statement.
  std::string rename = "RENAME TABLE ";
  for (const std::string& table : loaded) {
    if (in_books.contains(table)) rename += qualified(live_, table) + " TO " + qualified(replaced_, table) + ", ";
    rename += qualified(scratch_, table) + " TO " + qualified(live_, table) + ", ";
  }
  rename.resize(rename.size() - 2);
  KORVEL_CHECK(admin_.execute("CREATE DATABASE " + identifier(replaced_)));
  KORVEL_CHECK(admin_.execute(rename));

  // The books are the dump's now: what follows only tidies up, and its failures are told
  // on the standard error without undoing the restore.
  if (auto repointed = repoint_foreign_keys(); !repointed)
    std::cerr << "restore: keys of tables the dump does not have: " << repointed.error() << "\n";
  return {};
}

// A table the dump does not have whose foreign key named a replaced table followed that
// table out of the books; it is made to name the restored table of the same name, as a
// restore that dropped and recreated the table would have left it.
Result<void> RestoreSwap::repoint_foreign_keys() {
  struct Key {
    std::string table, parent, on_update, on_delete;
    std::vector<std::string> columns, parent_columns;
  };
  KORVEL_TRY(std::vector<db::JsonRow> rows,
             admin_.query_values(
                 "SELECT k.table_name, k.constraint_name, k.column_name, k.referenced_table_name, "
                 "k.referenced_column_name, r.update_rule, r.delete_rule "
                 "FROM information_schema.key_column_usage k JOIN information_schema.referential_constraints r "
                 "ON r.constraint_schema = k.constraint_schema AND r.table_name = k.table_name "
                 "AND r.constraint_name = k.constraint_name "
                 "WHERE k.table_schema = ? AND k.referenced_table_schema = ? "
                 "ORDER BY k.table_name, k.constraint_name, k.ordinal_position",
                 db::params(live_, replaced_)));
  std::map<std::pair<std::string, std::string>, Key> keys;
  for (const db::JsonRow& row : rows) {
    Key& key = keys[{text_of(row.at(0)), text_of(row.at(1))}];
    key.table = text_of(row.at(0));
    key.parent = text_of(row.at(3));
    key.columns.push_back(identifier(text_of(row.at(2))));
    key.parent_columns.push_back(identifier(text_of(row.at(4))));
    key.on_update = text_of(row.at(5));
    key.on_delete = text_of(row.at(6));
  }
  auto joined = [](const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
  };
  for (const auto& [id, key] : keys) {
    KORVEL_TRY(std::string_view on_update, referential_action(key.on_update));
    KORVEL_TRY(std::string_view on_delete, referential_action(key.on_delete));
    const std::string table = qualified(live_, key.table);
    // A key cannot be dropped and added under one name in a single statement.
    KORVEL_CHECK(admin_.execute("ALTER TABLE " + table + " DROP FOREIGN KEY " + identifier(id.second)));
    KORVEL_CHECK(admin_.execute("ALTER TABLE " + table + " ADD CONSTRAINT " + identifier(id.second) + " FOREIGN KEY (" +
                                joined(key.columns) + ") REFERENCES " + qualified(live_, key.parent) + " (" +
                                joined(key.parent_columns) + ") ON DELETE " + std::string(on_delete) + " ON UPDATE " +
                                std::string(on_update)));
  }
  return {};
}

void RestoreSwap::drop_leftovers() {
  for (const std::string& name : {scratch_, replaced_}) {
    if (auto dropped = admin_.execute("DROP DATABASE IF EXISTS " + identifier(name)); !dropped)
      std::cerr << "restore: cannot drop " << name << ": " << dropped.error() << "\n";
  }
}

RestoreSwap::~RestoreSwap() {
  if (!locked_) return;
  drop_leftovers();
  (void)admin_.execute("DO RELEASE_LOCK(?)", db::params(scratch_));
}

}  // namespace korvel::backup
