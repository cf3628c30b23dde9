/*
 * Gives simple tables of unique names one shared set of list, create, rename and delete functions.
 * The NamedTable passed in supplies the table name for the SQL and the nouns for the messages,
 * while the store helpers run the writes. Creating and renaming finish by reading the row back
 * through read_one().
 */
#include "accounts/named_table.h"

#include <utility>

#include "db/record_row.h"
#include "store/one_row.h"

namespace korvel::accounts {
namespace {

using records::NamedRow;

// Table names are joined into the SQL because a placeholder cannot stand for an identifier. They
// must therefore come from constants; names and ids sent by users go through params.
std::string text(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string out(a);
  out += b;
  out += c;
  return out;
}

// `where` needs its leading space, as it directly follows the table name. `none` is completed with
// the noun, as in "Failed to retrieve created expense type".
Result<NamedRow> read_one(db::Database& db, const NamedTable& table, std::string_view where, db::Params params,
                          std::string_view none) {
  return store::read_one(db, text("SELECT id, name, created_at, updated_at FROM ", table.table, where),
                         std::move(params), db::as_record<NamedRow>(), text("Failed to fetch ", table.noun, ": "),
                         text(none, table.noun));
}

}  // namespace

Result<std::vector<NamedRow>> list_named(db::Database& db, const NamedTable& table) {
  KORVEL_TRY_PREFIX(auto rows,
                    db.query(text("SELECT id, name, created_at, updated_at FROM ", table.table, " ORDER BY name ASC"),
                             {}, db::as_record<NamedRow>()),
                    text("Failed to fetch ", table.plural, ": "));
  return rows;
}

Result<NamedRow> create_named(db::Database& db, const NamedTable& table, std::string_view name) {
  const std::string failed = text("Failed to insert ", table.noun, ": ");
  return store::insert_then_read(db, text("INSERT INTO ", table.table, " (name) VALUES (?)"), db::params(name), failed,
                                 text("Failed to fetch ", table.noun, ": "), [&](std::int64_t id) {
                                   return read_one(db, table, " WHERE id = ?", db::params(id),
                                                   "Failed to retrieve created ");
                                 });
}

// An unknown id makes the UPDATE match no row; the read afterwards is what reports it.
Result<NamedRow> rename_named(db::Database& db, const NamedTable& table, std::int64_t id, std::string_view name) {
  return store::write_then_read(
      db, text("UPDATE ", table.table, " SET name = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?"),
      db::params(name, id), text("Failed to update ", table.noun, ": "),
      [&] { return read_one(db, table, " WHERE id = ?", db::params(id), "Failed to retrieve updated "); });
}

Result<std::string> delete_named(db::Database& db, const NamedTable& table, std::int64_t id) {
  return store::delete_by_id(db, text("DELETE FROM ", table.table, " WHERE id = ?"), id,
                             text("Failed to delete ", table.noun, ": "), table.deleted);
}

}  // namespace korvel::accounts
