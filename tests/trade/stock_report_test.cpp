// The stock report: which batches it lists, in which order, and what they are worth.
#include <string>
#include <vector>

#include "trade/sale_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;
using StockReport = SaleTest;

TEST_F(StockReport, ListsBatchesWithStockByProductThenAge) {
  EXPECT_EQ(ok("get_stock_by_batches", json::object()), json::array());

  const auto alpha = product("Alpha"), beta = product("Beta");
  const auto boxes = batch(alpha, 2, 2, 120, "2024-01-10", 150);  // 24 pieces
  sold(alpha, boxes, 5);
  sold(alpha, boxes, 1, 2);
  const auto costly = batch(alpha, 10, 1, 8, "2024-01-05", std::nullopt, 9);
  const auto free = batch(alpha, 5, 1, 0, "2024-01-05");
  const auto gone = batch(beta, 3, 1, 4, "2023-12-01");
  sold(beta, gone, 3);
  const auto over = batch(beta, 1, 1, 4, "2023-12-02");
  sold(beta, over, 2);
  const auto left = batch(beta, 4, 1, 2.5, "2023-11-01");

  const json rows = ok("get_stock_by_batches", {{"ignored", true}});
  ASSERT_EQ(rows.size(), 4u) << rows.dump();
  std::vector<std::int64_t> order;
  for (const auto& row : rows) order.push_back(row["purchase_item_id"]);
  EXPECT_EQ(order, (std::vector<std::int64_t>{costly, free, boxes, left}));

  // Sold in pieces and in boxes: 24 − 17 pieces left, shown in boxes.
  const json& b = rows[2];
  EXPECT_EQ(b["product_name"], "Alpha");
  EXPECT_EQ(b["unit_name"], "جعبه");
  EXPECT_EQ(b["batch_number"], "B-2024-01-10");
  EXPECT_EQ(b["purchase_date"], "2024-01-10");
  EXPECT_TRUE(b["expiry_date"].is_null());
  EXPECT_EQ(b["amount"], 2);
  EXPECT_EQ(b["remaining_quantity"], 0.583333);
  EXPECT_EQ(b["total_purchase_cost"], 240);
  EXPECT_EQ(b["cost_price"], 120);  // no cost price: the purchase price
  EXPECT_EQ(b["stock_value"], 70);
  EXPECT_EQ(b["potential_revenue_retail"], 87.5);
  EXPECT_EQ(b["potential_profit"], 17.5);
  EXPECT_EQ(b["margin_percent"], 20);

  // Cost above the price, no retail price: the purchase price is the revenue, the margin negative.
  const json& c = rows[0];
  EXPECT_TRUE(c["retail_price"].is_null());
  EXPECT_EQ(c["stock_value"], 90);
  EXPECT_EQ(c["potential_revenue_retail"], 80);
  EXPECT_EQ(c["potential_profit"], -10);
  EXPECT_EQ(c["margin_percent"], -12.5);

  // Nothing paid and no retail price: no revenue, a margin of 0 rather than a division by zero.
  EXPECT_EQ(rows[1]["potential_revenue_retail"], 0);
  EXPECT_EQ(rows[1]["margin_percent"], 0);
}

}  // namespace
}  // namespace korvel::test
