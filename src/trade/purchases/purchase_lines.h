#pragma once

#include <cstdint>
#include <span>

#include "db/database.h"
#include "records/rows.h"
#include "util/result.h"

namespace korvel::trade {

// The figures of a purchase as its request gives them: nothing is rounded and
// the sums run in list order.
struct PurchaseTotals {
  double lines = 0;
  double additional = 0;
  double total_amount = 0;
};
PurchaseTotals purchase_totals(std::span<const records::PurchaseItemRow> items,
                               std::span<const records::AdditionalCostRow> costs);

// A batch cannot start below nothing: a line of negative quantity is refused with
// "Purchase item amount cannot be negative".
Result<void> check_line_amount(double amount);

// Inserts the lines, then the additional costs, of one purchase in list order;
// the first failure (a negative line among them) ends it with its text. Runs
// inside the caller's scope; the products the lines name are held in share mode
// first (see share_products).
Result<void> insert_purchase_lines(db::Database& db, std::int64_t purchase_id,
                                   std::span<const records::PurchaseItemRow> items,
                                   std::span<const records::AdditionalCostRow> costs);

// Sets a purchase's total_amount to its stored lines plus its stored additional costs.
Result<void> refresh_purchase_total(db::Database& db, std::int64_t purchase_id);

}  // namespace korvel::trade
