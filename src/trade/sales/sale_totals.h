#pragma once

#include <optional>
#include <string>
#include <vector>

#include "trade/sales/sale_request.h"

namespace korvel::trade {

// The money figures stored with a sale, in the sale's currency but base_amount.
struct SaleTotals {
  std::vector<double> item_totals;     // one per product line, in request order
  std::vector<double> service_totals;  // one per service line, in request order
  double subtotal = 0;
  double order_discount_amount = 0;
  double additional_cost = 0;
  double total_amount = 0;
  double base_amount = 0;
};

// The discount of a gross amount: none unless gross > 0 and kind is exactly
// "fixed" (value capped to [0, gross]) or "percent" (value capped to [0, 100]).
double compute_discount(double gross, const std::optional<std::string>& kind, double value);

// price × quantity less its discount, to cents.
double sale_line_total(double price, double quantity, const std::optional<std::string>& kind, double value);

// Every figure of a sale request. Each step is one double operation in a fixed
// order, so the same request always gives the same bits.
SaleTotals compute_sale_totals(const SaleRequest& request);

}  // namespace korvel::trade
