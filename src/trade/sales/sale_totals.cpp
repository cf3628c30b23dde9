/*
 * Turns a sale request into the money figures stored with it, without touching the database. Line
 * totals are rounded first and then summed to the subtotal; the order discount comes off that, and
 * the additional costs are added last. The exchange rate then converts the total to the base
 * amount.
 */
#include "trade/sales/sale_totals.h"

#include "records/stock.h"

namespace korvel::trade {

using records::round_to_cents;

double compute_discount(double gross, const std::optional<std::string>& kind, double value) {
  // Written as a negated comparison so that a gross that is not a number also gives no discount.
  if (!(gross > 0) || !kind) return 0.0;
  if (*kind == "fixed") {
    double d = value <= gross ? value : gross;  // a value that is not a number takes the gross
    if (d < 0) d = 0.0;
    return round_to_cents(d);
  }
  if (*kind == "percent") {
    double p = value;
    if (p < 0) p = 0.0;
    if (p > 100) p = 100.0;
    double q = p * gross;
    q = q / 100.0;
    return round_to_cents(q);
  }
  return 0.0;
}

// For 3 at 19.99 with 10 percent off, the gross is 59.97, the discount 5.997 rounds to 6.00, and
// the line is 53.97.
double sale_line_total(double price, double quantity, const std::optional<std::string>& kind, double value) {
  const double gross = price * quantity;
  const double discount = compute_discount(gross, kind, value);
  return round_to_cents(gross - discount);
}

SaleTotals compute_sale_totals(const SaleRequest& request) {
  SaleTotals totals;
  // Adding to -0.0 leaves any first value unchanged, even a negative zero, which a start at 0.0
  // would turn positive.
  double products = -0.0;
  for (const auto& item : request.items) {
    const double total = sale_line_total(item.per_price, item.amount, item.discount_type, item.discount_value);
    totals.item_totals.push_back(total);
    products = products + total;
  }
  double services = -0.0;
  for (const auto& item : request.service_items) {
    const double total = sale_line_total(item.price, item.quantity, item.discount_type, item.discount_value);
    totals.service_totals.push_back(total);
    services = services + total;
  }
  totals.subtotal = round_to_cents(products + services);
  totals.order_discount_amount =
      compute_discount(totals.subtotal, request.order_discount_type, request.order_discount_value);

  double costs = -0.0;
  for (const auto& cost : request.additional_costs) costs = costs + cost.amount;
  totals.additional_cost = costs;

  // Costs are not discounted: a subtotal of 100 less 10 percent plus costs of 5 gives 95, and a
  // rate of 2 makes the base amount 190. The base amount is not rounded here.
  const double discounted = totals.subtotal - totals.order_discount_amount;
  totals.total_amount = round_to_cents(discounted + costs);
  totals.base_amount = totals.total_amount * request.exchange_rate;
  return totals;
}

}  // namespace korvel::trade
