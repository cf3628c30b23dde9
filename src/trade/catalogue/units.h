#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/named_row.h"
#include "records/unit.h"
#include "util/result.h"

namespace korvel::trade {

// How many base units of its group one of the unit holds; 1.0 for an id with no unit.
// Runs inside the caller's hold on the database: it takes no lock of its own.
Result<double> get_unit_ratio(db::Database& db, std::int64_t unit_id);

// Every unit with its group's name, by name.
Result<std::vector<records::Unit>> get_units(db::DbState& state);

// A ratio of 0 or below is refused before anything is written: it would make a
// unit's stock infinite or turn a sale into added stock.
Result<records::Unit> create_unit(db::DbState& state, const std::string& name,
                                  const std::optional<std::int64_t>& group_id, double ratio, bool is_base);
Result<records::Unit> update_unit(db::DbState& state, std::int64_t id, const std::string& name,
                                  const std::optional<std::int64_t>& group_id, double ratio, bool is_base);
Result<std::string> delete_unit(db::DbState& state, std::int64_t id);

Result<std::vector<records::UnitGroup>> get_unit_groups(db::DbState& state);
Result<records::UnitGroup> create_unit_group(db::DbState& state, const std::string& name);

}  // namespace korvel::trade
