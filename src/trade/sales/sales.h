#pragma once

#include <cstdint>
#include <string>

#include "db/database.h"
#include "records/sale.h"
#include "trade/sales/sale_request.h"
#include "util/result.h"

namespace korvel::trade {

// Rewrites a sale's header and replaces its lines and costs, all or nothing. The
// batches are checked as at creation, with the quantities this sale already holds
// given back; the paid amount, the journal entry and the payments stay as they are.
Result<records::Sale> update_sale(db::DbState& state, std::int64_t id, const SaleRequest& request);

// "Sale deleted successfully", also when no sale had the id. Its lines, costs and
// payments go with it; its journal entry and account bookings stay.
Result<std::string> delete_sale(db::DbState& state, std::int64_t id);

}  // namespace korvel::trade
