#pragma once

#include <cstdint>
#include <vector>

#include "db/database.h"
#include "records/product.h"
#include "util/result.h"

namespace korvel::trade {

// Holds one purchase line until the caller's transaction ends, so that two tills
// drawing on (or rewriting) the same batch take turns. A missing line locks nothing.
Result<void> lock_batch(db::Database& db, std::int64_t purchase_item_id);

// The base quantity that the stored sale lines took from one purchase line: each
// line's amount times its own unit's ratio (1 for a unit with no row or no ratio),
// summed in the one query, as last committed. Runs under the caller's lock.
Result<double> sold_base_quantity(db::Database& db, std::int64_t purchase_item_id);

// What is left of one batch in base units, never below 0, to 6 decimals:
// "Purchase item not found" when no line has the id. Locks the line first (see
// lock_batch), so inside the caller's scope the answer holds until it commits.
Result<double> get_batch_remaining_stock(db::Database& db, std::int64_t purchase_item_id);

// A product's batches that still hold stock, oldest purchase first, each with
// its remainder in the batch's own unit.
Result<std::vector<records::ProductBatch>> get_product_batches(db::DbState& state, std::int64_t product_id);

// A product's stock over all its batches in base units, an oversold batch counting 0,
// to 6 decimals.
Result<double> product_stock_base(db::Database& db, std::int64_t product_id);

}  // namespace korvel::trade
