#pragma once

#include <cstdint>

#include "db/database.h"
#include "trade/sales/sale_request.h"
#include "trade/sales/sale_totals.h"
#include "util/result.h"

namespace korvel::trade {

// Inserts a sale's product lines, service lines and additional costs in request
// order, with the line totals of `totals`, in the caller's scope; the products the
// lines name are held in share mode first (see share_products).
Result<void> insert_sale_lines(db::Database& db, std::int64_t sale_id, const SaleRequest& request,
                               const SaleTotals& totals);

// Deletes a sale's product lines, service lines and additional costs, in the caller's scope.
Result<void> delete_sale_lines(db::Database& db, std::int64_t sale_id);

// The product line insert that create_sale, update_sale and create_sale_item share.
Result<void> insert_sale_item(db::Database& db, std::int64_t sale_id, const records::SaleItemRow& item, double total);

}  // namespace korvel::trade
