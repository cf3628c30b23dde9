/*
 * Works out what is left of a purchase batch and what it is worth. Quantities are rounded to 6
 * decimals and money to cents, and a missing unit ratio or price is replaced before any arithmetic
 * uses it.
 */
#include "records/stock.h"

#include <cmath>

namespace korvel::records {

double round_to_cents(double value) { return std::round(value * 100.0) / 100.0; }

double round_to_micro(double value) { return std::round(value * 1000000.0) / 1000000.0; }

double unit_ratio_or_one(std::optional<double> ratio) { return ratio.value_or(1.0); }

// Subtraction happens in base units because sale lines may use other units than the batch. With
// amount 10, ratio 12 and 30 sold: (120 − 30) ÷ 12 = 7.5. The ratio is a divisor, so it must not
// be zero.
double remaining_quantity(double amount, std::optional<double> line_ratio, double sold_in_base) {
  double ratio = unit_ratio_or_one(line_ratio);
  return round_to_micro((amount * ratio - sold_in_base) / ratio);
}

StockByBatch with_stock_values(StockByBatch row, std::optional<double> line_cost_price, double remaining) {
  // Must be set before stock_value, which multiplies it.
  row.cost_price = line_cost_price.value_or(row.per_price);
  row.total_purchase_cost = round_to_cents(row.per_price * row.amount);
  row.stock_value = round_to_cents(row.cost_price * remaining);
  row.potential_revenue_retail = round_to_cents(row.retail_price.value_or(row.per_price) * remaining);
  // Taken from the two rounded figures, so the three columns agree to the cent.
  row.potential_profit = round_to_cents(row.potential_revenue_retail - row.stock_value);
  // The test avoids dividing by zero when nothing is left or the price is 0. Revenue 60 with
  // profit 20 gives 33.33.
  row.margin_percent = row.potential_revenue_retail > 0
                           ? round_to_cents(row.potential_profit / row.potential_revenue_retail * 100.0)
                           : 0.0;
  row.remaining_quantity = round_to_micro(remaining);
  return row;
}

}  // namespace korvel::records
