#pragma once

#include <cstdint>
#include <optional>

#include "db/database.h"
#include "util/result.h"

namespace korvel::store {

// The base currency's id, none when no currency is the base. A failed read is
// "Failed to get base currency: " and the cause.
Result<std::optional<std::int64_t>> base_currency_id(db::Database& db);

}  // namespace korvel::store
