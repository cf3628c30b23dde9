#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "records/named_row.h"
#include "util/result.h"

// A table of rows that are only a unique name (id, name, created_at, updated_at): the
// list by name, create, rename and delete, with texts formed from the table's nouns.
namespace korvel::accounts {

struct NamedTable {
  std::string_view table;    // "expense_types"; a constant, never caller text
  std::string_view noun;     // "expense type": "Failed to insert expense type: ..."
  std::string_view plural;   // "expense types": "Failed to fetch expense types: ..."
  std::string_view deleted;  // "Expense type deleted successfully"
};

Result<std::vector<records::NamedRow>> list_named(db::Database& db, const NamedTable& table);
Result<records::NamedRow> create_named(db::Database& db, const NamedTable& table, std::string_view name);
Result<records::NamedRow> rename_named(db::Database& db, const NamedTable& table, std::int64_t id,
                                       std::string_view name);
Result<std::string> delete_named(db::Database& db, const NamedTable& table, std::int64_t id);

}  // namespace korvel::accounts
