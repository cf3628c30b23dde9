// The stored money figures of a sale, compared bit for bit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "trade/sales/sale_totals.h"

namespace korvel::trade {
namespace {

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

#define EXPECT_BITS(actual, expected) EXPECT_EQ(bits(actual), bits(expected)) << (actual) << " vs " << (expected)

records::SaleItemRow item(double price, double amount, std::optional<std::string> kind = std::nullopt,
                          double value = 0) {
  return {1, 1, price, amount, std::nullopt, std::nullopt, std::move(kind), value};
}

records::SaleServiceItemRow service(double price, double quantity, std::optional<std::string> kind = std::nullopt,
                                    double value = 0) {
  return {1, "service", price, quantity, std::move(kind), value};
}

TEST(SaleLineTotal, DiscountRulesAndRounding) {
  struct Case {
    double price;
    double amount;
    std::optional<std::string> kind;
    double value;
    double total;
  };
  const std::vector<Case> cases = {
      {19.99, 3, "percent", 15, 50.97},   // 8.9955 of discount rounds to 9.00
      {1.005, 1, std::nullopt, 0, 1.00},  // 100.49999… cents
      {2.675, 1, std::nullopt, 0, 2.68}, {12.5, 3, std::nullopt, 0, 37.5},
      {12.5, 3, "percent", 10, 33.75},   {12.5, 3, "percent", 150, 0},  // above 100 counts as 100
      {12.5, 3, "percent", -5, 37.5},    {12.5, 3, "fixed", 50, 0},     // capped at the gross
      {12.5, 3, "fixed", -3, 37.5},      {12.5, 3, "Fixed", 5, 37.5},   // kinds match byte for byte
      {12.5, 3, "PERCENT", 5, 37.5},     {12.5, 3, "fixed ", 5, 37.5},
      {12.5, 3, "amount", 5, 37.5},      {0, 3, "fixed", 5, 0},
      {12.5, 0, "percent", 50, 0},       {-2.005, 2, "percent", 50, -4.01},  // no discount on a gross of 0 or less
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.price << " x " << c.amount << " " << c.kind.value_or("(none)") << " "
                                    << c.value);
    EXPECT_BITS(sale_line_total(c.price, c.amount, c.kind, c.value), c.total);
  }
}

TEST(SaleTotals, WorkedSale) {
  SaleRequest request;
  request.items = {item(19.99, 3, "percent", 15), item(11, 1)};
  request.service_items = {service(12, 1.5, "fixed", 1.25)};
  request.order_discount_type = "percent";
  request.order_discount_value = 10;
  request.additional_costs = {{"delivery", 3.333}, {"packing", 1.111}};
  request.exchange_rate = 1.5;

  const SaleTotals t = compute_sale_totals(request);
  ASSERT_EQ(t.item_totals.size(), 2u);
  EXPECT_BITS(t.item_totals[0], 50.97);
  EXPECT_BITS(t.item_totals[1], 11.0);
  ASSERT_EQ(t.service_totals.size(), 1u);
  EXPECT_BITS(t.service_totals[0], 16.75);
  EXPECT_BITS(t.subtotal, 78.72);
  EXPECT_BITS(t.order_discount_amount, 7.87);
  EXPECT_BITS(t.additional_cost, -0.0 + 3.333 + 1.111);  // summed, never rounded
  EXPECT_BITS(t.total_amount, 75.29);
  EXPECT_BITS(t.base_amount, 112.935);
}

TEST(SaleTotals, EdgesOfTheOrderFigures) {
  // Only service lines, no costs: both empty sums stay negative zero.
  SaleRequest services_only;
  services_only.service_items = {service(10, 1)};
  services_only.exchange_rate = 0;
  const SaleTotals a = compute_sale_totals(services_only);
  EXPECT_BITS(a.subtotal, 10.0);
  EXPECT_BITS(a.additional_cost, -0.0);
  EXPECT_BITS(a.total_amount, 10.0);
  EXPECT_BITS(a.base_amount, 0.0);  // a rate of 0 is not checked

  // A subtotal of 0 takes no fixed order discount; the total is the costs.
  SaleRequest free_goods;
  free_goods.items = {item(0, 4)};
  free_goods.order_discount_type = "fixed";
  free_goods.order_discount_value = 10;
  free_goods.additional_costs = {{"delivery", 5}, {"refund", -1.5}};
  free_goods.exchange_rate = 2;
  const SaleTotals b = compute_sale_totals(free_goods);
  EXPECT_BITS(b.order_discount_amount, 0.0);
  EXPECT_BITS(b.total_amount, 3.5);  // a negative cost lowers the total
  EXPECT_BITS(b.base_amount, 7.0);

  // A fixed order discount never exceeds the subtotal; a capitalised kind gives none.
  SaleRequest capped;
  capped.items = {item(20, 1)};
  capped.order_discount_type = "fixed";
  capped.order_discount_value = 50;
  capped.exchange_rate = 1;
  EXPECT_BITS(compute_sale_totals(capped).total_amount, 0.0);
  capped.order_discount_type = "Fixed";
  EXPECT_BITS(compute_sale_totals(capped).order_discount_amount, 0.0);
  EXPECT_BITS(compute_sale_totals(capped).total_amount, 20.0);
}

}  // namespace
}  // namespace korvel::trade
