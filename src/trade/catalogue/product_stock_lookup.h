#pragma once

#include <cstdint>
#include <optional>

#include "db/database.h"
#include "records/product_stock.h"
#include "util/result.h"

namespace korvel::trade {

// A product's stock over all its batches in base units and, when asked, in a unit.
Result<records::ProductStock> get_product_stock(db::DbState& state, std::int64_t product_id,
                                                std::optional<std::int64_t> unit_id);

}  // namespace korvel::trade
