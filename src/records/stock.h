#pragma once

#include <optional>

#include "records/stock_by_batch.h"

namespace korvel::records {

// Rounding with halves away from zero, to cents and to 6 decimals.
double round_to_cents(double value);
double round_to_micro(double value);

// The ratio of a unit to its group's base unit; a missing unit row counts as 1.
double unit_ratio_or_one(std::optional<double> ratio);

// Quantity of a batch not yet sold, in the batch's own unit:
// (amount × line ratio − sold in base units) ÷ line ratio, to 6 decimals.
// sold_in_base is the sum over the sale lines drawn from the batch of
// amount × the sale line's own unit ratio.
double remaining_quantity(double amount, std::optional<double> line_ratio, double sold_in_base);

// Fills the computed values of a stock row from its query values. `row` must
// already carry amount, per_price, retail_price and the rest read from the
// query; `line_cost_price` is the batch's own cost price (absent: per_price)
// and `remaining` the remaining quantity as the query gives it.
StockByBatch with_stock_values(StockByBatch row, std::optional<double> line_cost_price, double remaining);

}  // namespace korvel::records
