#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::trade {

// Holds the products that lines about to be written name, in share mode and by id,
// until the scope ends: a delete of one of them, which locks it for update before it
// counts its lines, then waits for these lines and counts them, or has gone first and
// the lines' inserts find no product. Taken after the owner, the accounts and the
// batches, before the first line is written. Failure `failed` and the cause.
Result<void> share_products(db::Database& db, std::span<const std::int64_t> product_ids, std::string_view failed);
Result<void> share_product(db::Database& db, std::int64_t product_id, std::string_view failed);

}  // namespace korvel::trade
