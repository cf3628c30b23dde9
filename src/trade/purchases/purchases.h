#pragma once

#include <cstdint>
#include <string>

#include "db/database.h"
#include "records/details.h"
#include "records/purchase.h"
#include "trade/purchases/purchase_request.h"
#include "util/result.h"

namespace korvel::trade {

// A purchase with the next batch number, its lines and additional costs, all or nothing.
Result<records::Purchase> create_purchase(db::DbState& state, const PurchaseRequest& request);

// Rewrites the header and replaces every line and additional cost, all or nothing:
// a line that a sale draws on refuses the whole update.
Result<records::Purchase> update_purchase(db::DbState& state, std::int64_t id, const PurchaseRequest& request);

// Deletes a purchase with its lines, costs and payments, giving each payment's money back.
Result<std::string> delete_purchase(db::DbState& state, std::int64_t id);

Result<records::PurchaseDetail> get_purchase(db::DbState& state, std::int64_t id);

}  // namespace korvel::trade
