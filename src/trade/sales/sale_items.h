#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/sale.h"
#include "util/result.h"

namespace korvel::trade {

// Adds one product line to a stored sale, held against its batch's stock under
// the batch lock, and sets the sale's total from its lines.
Result<records::SaleItem> create_sale_item(db::DbState& state, std::int64_t sale_id, std::int64_t product_id,
                                           std::int64_t unit_id, double per_price, double amount,
                                           std::optional<std::int64_t> purchase_item_id,
                                           const std::optional<std::string>& sale_type,
                                           const std::optional<std::string>& discount_type, double discount_value);

// Rewrites one product line; on its own batch the line may keep what it holds.
Result<records::SaleItem> update_sale_item(db::DbState& state, std::int64_t id, std::int64_t product_id,
                                           std::int64_t unit_id, double per_price, double amount,
                                           std::optional<std::int64_t> purchase_item_id,
                                           const std::optional<std::string>& sale_type,
                                           const std::optional<std::string>& discount_type, double discount_value);

// Removes one product line and sets the sale's total from the lines left.
Result<std::string> delete_sale_item(db::DbState& state, std::int64_t id);

// total_amount = product lines + service lines − the stored order discount + the
// stored additional cost, in the caller's scope; base_amount is left as it was.
Result<void> recompute_sale_total(db::Database& db, std::int64_t sale_id);

}  // namespace korvel::trade
