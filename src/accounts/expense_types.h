#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/named_row.h"
#include "util/result.h"

// The kinds of expense the user keeps (rent, fuel, …); names stored as sent, unique.
namespace korvel::accounts {

Result<std::vector<records::NamedRow>> get_expense_types(db::DbState& state);
Result<records::NamedRow> create_expense_type(db::DbState& state, std::string name);
Result<records::NamedRow> update_expense_type(db::DbState& state, std::int64_t id, std::string name);
// Refused by the database while expenses use the type.
Result<std::string> delete_expense_type(db::DbState& state, std::int64_t id);

}  // namespace korvel::accounts
