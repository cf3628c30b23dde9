#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "db/database.h"
#include "records/db_results.h"
#include "util/result.h"

namespace korvel::db_commands {

// SQL from the interface, its `?` placeholders bound in order to `params` (a JSON array).
Result<records::DbQueryResult> db_query(db::DbState& state, std::string_view sql, const nlohmann::json& params);
Result<records::DbExecuteResult> db_execute(db::DbState& state, std::string_view sql, const nlohmann::json& params);

}  // namespace korvel::db_commands
