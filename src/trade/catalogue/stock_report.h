#pragma once

#include <vector>

#include "db/database.h"
#include "records/stock_by_batch.h"
#include "util/result.h"

namespace korvel::trade {

// Every batch with stock left, by product name, oldest purchase first, with what
// the rest is worth at cost and at the retail price.
Result<std::vector<records::StockByBatch>> get_stock_by_batches(db::DbState& state);

}  // namespace korvel::trade
