/*
 * Lists, adds, renames and deletes the rows of the expense_types table by handing one constant
 * table description to the shared named-table functions. Each call runs a single helper inside
 * with_open_database, and the SQL and failure texts are built there from that description.
 */
#include "accounts/expense_types.h"

#include "accounts/named_table.h"
#include "store/locked_database.h"

namespace korvel::accounts {
namespace {

using store::with_open_database;

// The singular noun goes into messages about one row, the plural into the list's failure text.
constexpr NamedTable kExpenseTypes{"expense_types", "expense type", "expense types",
                                   "Expense type deleted successfully"};

}  // namespace

Result<std::vector<records::NamedRow>> get_expense_types(db::DbState& state) {
  return with_open_database(state, [&](db::Database& db) { return list_named(db, kExpenseTypes); });
}

Result<records::NamedRow> create_expense_type(db::DbState& state, std::string name) {
  return with_open_database(state, [&](db::Database& db) { return create_named(db, kExpenseTypes, name); });
}

Result<records::NamedRow> update_expense_type(db::DbState& state, std::int64_t id, std::string name) {
  return with_open_database(state, [&](db::Database& db) { return rename_named(db, kExpenseTypes, id, name); });
}

Result<std::string> delete_expense_type(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) { return delete_named(db, kExpenseTypes, id); });
}

}  // namespace korvel::accounts
