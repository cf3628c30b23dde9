#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::startup {

// Fills an empty chart of accounts with the standard tree of 57 categories:
// "Standard COA categories initialized successfully". A chart holding any
// category is left alone: "COA categories already initialized".
Result<std::string> init_standard_coa_categories(db::DbState& state);

// Writes one category and answers its id, read back by its code.
Result<std::int64_t> insert_coa_category(db::Database& db, std::optional<std::int64_t> parent_id, std::string_view name,
                                         std::string_view code, std::string_view category_type, std::int64_t level);

}  // namespace korvel::startup
