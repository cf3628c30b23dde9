#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::accounts {

// Locks the category's row in share mode to the end of the scope: a write that makes an
// account name it and a delete of it (which locks the row before it counts the accounts)
// then wait for each other, and each sees what the other left. None given, nothing locked.
// Failure `failed` and the cause.
Result<void> share_category(db::Database& db, std::optional<std::int64_t> id, std::string_view failed);

}  // namespace korvel::accounts
