#pragma once

#include <cstdint>
#include <vector>

#include "db/database.h"
#include "records/details.h"
#include "records/sale.h"
#include "util/result.h"

namespace korvel::trade {

// [sale, product lines, service lines]; "Sale not found" for an id without a sale.
Result<records::SaleDetail> get_sale(db::DbState& state, std::int64_t id);
// The sale's product lines by id; empty for a sale without any, or no sale.
Result<std::vector<records::SaleItem>> get_sale_items(db::DbState& state, std::int64_t sale_id);
Result<std::vector<records::SaleAdditionalCost>> get_sale_additional_costs(db::DbState& state, std::int64_t sale_id);

}  // namespace korvel::trade
