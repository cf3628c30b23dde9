#pragma once

#include "db/database.h"
#include "records/sale.h"
#include "trade/sales/sale_request.h"
#include "util/result.h"

namespace korvel::trade {

// Stores a sale, all or nothing: the batches it draws on are checked under a lock
// that another till waits for, then the header, its journal entry (receivable
// against revenue, when both accounts exist), the amount paid at once as a first
// payment, the lines and the costs.
Result<records::Sale> create_sale(db::DbState& state, const SaleRequest& request);

}  // namespace korvel::trade
