/*
 * Compares what information_schema says about a column with what an ALTER TABLE would produce, and
 * sends the statement only if the two differ or the column's state is unknown.
 */
#include "startup/column_changes.h"

#include <algorithm>
#include <cctype>

namespace korvel::startup {
namespace {

bool same_type(std::string_view stored, std::string_view wanted) {
  // Equal means the same length and letters apart from case: "VARCHAR(255)" matches
  // "varchar(255)", while "varchar(191)" does not. The unsigned char parameters matter because
  // std::tolower is undefined for negative char values.
  return std::ranges::equal(stored, wanted,
                            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

}  // namespace

Result<std::optional<std::string>> column_type(db::Database& db, std::string_view table, std::string_view column) {
  KORVEL_TRY(auto types, db.query("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                  "AND TABLE_NAME = ? AND COLUMN_NAME = ?",
                                  db::params(table, column), db::single<std::string>()));
  // A missing column is a successful read holding an empty optional, which keeps it distinct from
  // a failed query.
  if (types.empty()) return std::optional<std::string>();
  return std::optional<std::string>(std::move(types.front()));
}

Result<void> change_column(db::Database& db, const ColumnChange& change) {
  // A failed read is dropped here and control falls through to the ALTER.
  if (auto stored = column_type(db, change.table, change.column); stored) {
    if (change.kind == ColumnChange::Kind::add && *stored) return {};
    if (change.kind == ColumnChange::Kind::modify && *stored && same_type(**stored, change.type)) return {};
  }
  KORVEL_TRY(auto changed, db.execute(change.sql));
  (void)changed;
  return {};
}

}  // namespace korvel::startup
