#pragma once

#include <cstdint>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::store {

// The id of the row the connection's last INSERT wrote: `failed` and the cause when the
// read fails, `missing` when no row was inserted.
Result<std::int64_t> last_insert_id(db::Database& db, std::string_view failed = {},
                                    std::string_view missing = "no row was inserted");

}  // namespace korvel::store
