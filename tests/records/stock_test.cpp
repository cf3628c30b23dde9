// The computed values of the stock report and the remaining quantity of a batch.
#include <gtest/gtest.h>

#include "records/stock.h"

namespace korvel::records {
namespace {

TEST(StockValues, RoundingGoesHalfAwayFromZero) {
  // 0.125 is exact in binary, so this is a true tie. Rounding half to even would give 0.12.
  EXPECT_EQ(round_to_cents(0.125), 0.13);
  EXPECT_EQ(round_to_cents(-0.125), -0.13);
  EXPECT_EQ(round_to_cents(2.004), 2.0);
  EXPECT_EQ(round_to_micro(37.33333333), 37.333333);
  // The digits after the sixth decimal are 89, so the value moves away from zero to -1.234568.
  EXPECT_EQ(round_to_micro(-1.23456789), -1.234568);
}

// One row of inputs and the expected result. An empty line_ratio stands for a missing unit row.
struct RemainingCase {
  const char* what;
  double amount;
  std::optional<double> line_ratio;
  double sold_in_base;
  double remaining;
};

TEST(StockValues, RemainingQuantityIsInTheBatchUnit) {
  // The sold amount is divided by the ratio before it is subtracted: 5 boxes less 7 / 12 of a box
  // is 4.41666..., rounded to 4.416667. The result is not clamped at zero.
  const RemainingCase cases[] = {
      {"nothing sold", 100, 1.0, 0, 100},
      {"sold in the same unit", 100, 1.0, 37.5, 62.5},
      {"boxes of 12, pieces sold", 5, 12.0, 7, 4.416667},
      {"unit row missing counts as ratio 1", 10, std::nullopt, 4, 6},
      {"oversold goes below zero", 2, 1.0, 3, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(remaining_quantity(c.amount, c.line_ratio, c.sold_in_base), c.remaining) << c.what;
}

// Sets just the fields the calculation starts from; the rest stay as StockByBatch's default
// construction leaves them.
StockByBatch batch(double per_price, double amount, std::optional<double> retail) {
  StockByBatch row;
  row.per_price = per_price;
  row.amount = amount;
  row.retail_price = retail;
  return row;
}

TEST(StockValues, WithoutRetailPriceRevenueComesFromThePurchasePrice) {
  // With no cost of its own, the batch is valued at per_price: 10 * 100 = 1000 bought and 10 *
  // 62.5 = 625 left.
  auto row = with_stock_values(batch(10, 100, std::nullopt), std::nullopt, 62.5);
  EXPECT_EQ(row.cost_price, 10.0);
  EXPECT_EQ(row.total_purchase_cost, 1000.0);
  EXPECT_EQ(row.stock_value, 625.0);
  EXPECT_EQ(row.potential_revenue_retail, 625.0);
  EXPECT_EQ(row.potential_profit, 0.0);
  EXPECT_EQ(row.margin_percent, 0.0);
  EXPECT_EQ(row.remaining_quantity, 62.5);
  EXPECT_FALSE(row.retail_price);  // still written as null
}

TEST(StockValues, OwnCostAndRetailPriceGiveProfitAndMargin) {
  auto row = with_stock_values(batch(10.333, 3, 14.99), 9.99, 3.0000004);
  EXPECT_EQ(row.cost_price, 9.99);
  // The purchase total uses per_price, not the own cost of 9.99.
  EXPECT_EQ(row.total_purchase_cost, 31.0);  // 30.999 to cents
  EXPECT_EQ(row.stock_value, 29.97);
  EXPECT_EQ(row.potential_revenue_retail, 44.97);
  EXPECT_EQ(row.potential_profit, 15.0);
  // 15 / 44.97 is 33.3556 percent.
  EXPECT_EQ(row.margin_percent, 33.36);
  EXPECT_EQ(row.remaining_quantity, 3.0);
}

TEST(StockValues, NoRevenueMeansNoMargin) {
  // Stock worth 2 * 5 = 10 against no revenue is a loss of 10. The margin would divide by zero, so
  // it is 0.
  auto free = with_stock_values(batch(0, 5, std::nullopt), 2.0, 5);
  EXPECT_EQ(free.potential_revenue_retail, 0.0);
  EXPECT_EQ(free.potential_profit, -10.0);
  EXPECT_EQ(free.margin_percent, 0.0);
}

}  // namespace
}  // namespace korvel::records
