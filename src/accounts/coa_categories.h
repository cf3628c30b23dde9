#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/coa_category.h"
#include "util/result.h"

// The chart-of-accounts categories: a tree kept as a flat list with parent ids and levels.
namespace korvel::accounts {

// Every category, by level, then code (also bound as get_coa_category_tree).
Result<std::vector<records::CoaCategory>> get_coa_categories(db::DbState& state);
// One level below its parent, 0 without one.
Result<records::CoaCategory> create_coa_category(db::DbState& state, std::optional<std::int64_t> parent_id,
                                                 std::string name, std::string code, std::string category_type);
// Refuses a parent that is the category itself or one of its descendants; a move
// renumbers the levels of the whole branch below the category.
Result<records::CoaCategory> update_coa_category(db::DbState& state, std::int64_t id,
                                                 std::optional<std::int64_t> parent_id, std::string name,
                                                 std::string code, std::string category_type);
// Only a leaf that no account names.
Result<std::string> delete_coa_category(db::DbState& state, std::int64_t id);

}  // namespace korvel::accounts
