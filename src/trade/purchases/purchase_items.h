#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/purchase.h"
#include "util/result.h"

namespace korvel::trade {

// Single lines of an existing purchase; each change brings the purchase's
// total_amount back to its lines plus its additional costs, in one scope.
Result<std::vector<records::PurchaseItem>> get_purchase_items(db::DbState& state, std::int64_t purchase_id);
Result<records::PurchaseItem> create_purchase_item(db::DbState& state, std::int64_t purchase_id,
                                                   std::int64_t product_id, std::int64_t unit_id, double per_price,
                                                   double amount);
// Keeps the line's optional prices, pieces per unit and expiry date; refuses a
// quantity below what sale lines already took from the batch.
Result<records::PurchaseItem> update_purchase_item(db::DbState& state, std::int64_t id, std::int64_t product_id,
                                                   std::int64_t unit_id, double per_price, double amount);
Result<std::string> delete_purchase_item(db::DbState& state, std::int64_t id);

Result<std::vector<records::PurchaseAdditionalCost>> get_purchase_additional_costs(db::DbState& state,
                                                                                   std::int64_t purchase_id);

}  // namespace korvel::trade
