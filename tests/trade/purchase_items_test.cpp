// Single purchase lines, and purchases whose batches sales have drawn on.
#include <string>

#include "trade/purchase_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

// Line commands and whole-purchase rewrites run against one stored purchase to show which changes
// go through and what they leave behind. SetUp creates a purchase totalling 70 (2 × 10 for the
// tea, 50 for transport) and keeps its line id. Tests then add, change or delete lines, or call
// sell() first so that a sale points at the batch. Where a refusal must leave no trace,
// everything() is taken beforehand and compared afterwards.
struct PurchaseLines : PurchaseFixture {
  // A purchase of 2 cartons of tea at 10 with full optional values, and a cost of 50.
  void SetUp() override {
    // The values after the amount are per_unit, cost_price, wholesale_price, retail_price and
    // expiry_date, in that order; the last test reads them back.
    purchase = create(json::array({json::array({tea, carton, 10, 2, 24, 9.5, 11, 12, "2025-01-31"})}),
                      json::array({json::array({"transport", 50})}));
    line_id = std::stoll(scalar("SELECT id FROM purchase_items"));
  }
  // Snapshot of four tables a refused command might have touched; two equal snapshots mean that no
  // row in them was added, lost or altered.
  json everything() {
    return json::array({rows("SELECT * FROM purchases"), rows("SELECT * FROM purchase_items"),
                        rows("SELECT * FROM purchase_additional_costs"), rows("SELECT * FROM sale_items")});
  }
  json purchase;
  std::int64_t line_id = 0;
};

TEST_F(PurchaseLines, EachLineCommandKeepsTheTotalAtLinesPlusCosts) {
  const json id = purchase["id"];
  const auto added =
      ok("create_purchase_item",
         {{"purchaseId", id}, {"productId", sugar}, {"unitId", piece}, {"perPrice", 0.1}, {"amount", 3}});
  EXPECT_EQ(added["total"], 0.1 * 3);
  EXPECT_EQ(added["retail_price"], nullptr);
  // Formed with double arithmetic rather than written out, since the comparison is of text and 0.1
  // * 3 is not exactly 0.3.
  EXPECT_EQ(scalar("SELECT total_amount FROM purchases"), json(20 + 0.1 * 3 + 50).dump());

  const auto changed =
      ok("update_purchase_item",
         {{"id", added["id"]}, {"productId", sugar}, {"unitId", piece}, {"perPrice", 5}, {"amount", 2}});
  EXPECT_EQ(changed["total"], 10.0);
  EXPECT_EQ(scalar("SELECT total_amount FROM purchases"), "80.0");

  EXPECT_EQ(ok("delete_purchase_item", {{"id", added["id"]}}), "Purchase item deleted successfully");
  EXPECT_EQ(ok("delete_purchase_item", {{"id", line_id}}), "Purchase item deleted successfully");
  // With both lines gone, the cost alone remains in the total.
  EXPECT_EQ(scalar("SELECT total_amount FROM purchases"), "50.0");

  EXPECT_EQ(refused("delete_purchase_item", {{"id", line_id}}), "Purchase item not found");
  EXPECT_EQ(refused("update_purchase_item",
                    {{"id", 999}, {"productId", tea}, {"unitId", piece}, {"perPrice", 1}, {"amount", 1}}),
            "Failed to retrieve updated purchase item");
  EXPECT_TRUE(refused("create_purchase_item",
                      {{"purchaseId", 999}, {"productId", tea}, {"unitId", piece}, {"perPrice", 1}, {"amount", 1}})
                  .starts_with("Failed to insert purchase item: "));
}

// A batch of negative quantity would count as oversold before any sale: every way of
// writing a line refuses it and leaves every table as it was.
TEST_F(PurchaseLines, ANegativeQuantityIsRefusedByEveryLineWriter) {
  const json before = everything();
  const json id = purchase["id"];
  // The first line is acceptable, so a rewrite that kept it, or dropped the old line, before
  // meeting the -5 would show up in the comparison.
  auto rewrite = purchase_args(json::array({line(tea, piece, 1, 1), line(sugar, piece, 1, -5)}));
  rewrite["id"] = id;
  const std::pair<std::string, json> calls[] = {
      {"create_purchase", purchase_args(json::array({line(tea, piece, 1, -0.01)}))},
      {"update_purchase", rewrite},
      {"create_purchase_item",
       {{"purchaseId", id}, {"productId", tea}, {"unitId", piece}, {"perPrice", 1}, {"amount", -5}}},
      {"update_purchase_item",
       {{"id", line_id}, {"productId", tea}, {"unitId", piece}, {"perPrice", 1}, {"amount", -5}}},
  };
  for (const auto& [command, args] : calls) {
    EXPECT_EQ(refused(command, args), "Purchase item amount cannot be negative") << command;
    EXPECT_EQ(everything(), before) << command;
  }
  // Nothing bought is still a line.
  EXPECT_EQ(ok("update_purchase_item",
               {{"id", line_id}, {"productId", tea}, {"unitId", carton}, {"perPrice", 10}, {"amount", 0}})["amount"],
            0.0);
}

TEST_F(PurchaseLines, CreatingALineOfAProductAlreadyBoughtAnswersTheNewOne) {
  const auto added =
      ok("create_purchase_item",
         {{"purchaseId", purchase["id"]}, {"productId", tea}, {"unitId", piece}, {"perPrice", 1}, {"amount", 4}});
  // Tea now has two lines in this purchase: the higher id shows that the answer is not the older
  // one, and the count below that they are not merged.
  EXPECT_GT(added["id"].get<std::int64_t>(), line_id);
  EXPECT_EQ(ok("get_purchase_items", {{"purchaseId", purchase["id"]}}).size(), 2u);
}

TEST_F(PurchaseLines, ASoldBatchRefusesRewritesAndDeletesAndKeepsEverything) {
  sell(line_id, piece, 30);
  const json before = everything();

  auto rewrite = purchase_args(json::array({line(tea, carton, 1, 1)}));
  rewrite["id"] = purchase["id"];
  const std::string update_error = refused("update_purchase", rewrite);
  // A rewrite replaces the old lines, and the sale line's foreign key blocks removing the one it
  // draws on; the database's own wording stays in the error.
  EXPECT_TRUE(update_error.starts_with("Failed to delete purchase items: ")) << update_error;
  EXPECT_NE(update_error.find("foreign key"), std::string::npos) << update_error;
  const std::string delete_error = refused("delete_purchase", {{"id", purchase["id"]}});
  EXPECT_TRUE(delete_error.starts_with("Failed to delete purchase: ")) << delete_error;
  EXPECT_NE(delete_error.find("foreign key"), std::string::npos) << delete_error;
  EXPECT_TRUE(refused("delete_purchase_item", {{"id", line_id}}).starts_with("Failed to delete purchase item: "));
  EXPECT_EQ(everything(), before);
}

TEST_F(PurchaseLines, ALineCannotShrinkBelowWhatWasSoldAndKeepsItsPricesAndExpiry) {
  sell(line_id, piece, 30);  // 30 of the 48 pieces
  const json before = everything();
  const std::string refusal = "موجودی دسته کافی نیست (Insufficient batch stock)";
  // 2 dozen = 24 pieces, 1 carton = 24 pieces: both below the 30 sold.
  for (const auto& [unit, amount] : {std::pair{dozen, 2.0}, std::pair{carton, 1.0}}) {
    // The new amount is converted with the new unit's ratio before it is compared with what was
    // sold, so a change of unit is measured in pieces as well.
    EXPECT_EQ(refused("update_purchase_item",
                      {{"id", line_id}, {"productId", tea}, {"unitId", unit}, {"perPrice", 10}, {"amount", amount}}),
              refusal);
  }
  EXPECT_EQ(everything(), before);

  // 2.5 dozen = 30 pieces: exactly what was sold.
  const auto kept = ok("update_purchase_item",
                       {{"id", line_id}, {"productId", tea}, {"unitId", dozen}, {"perPrice", 4}, {"amount", 2.5}});
  EXPECT_EQ(kept["total"], 10.0);
  // The optional values were not sent and keep their stored figures, per_unit included: it stays
  // 24 although the unit is now a dozen.
  EXPECT_EQ(kept["per_unit"], 24.0);
  EXPECT_EQ(kept["cost_price"], 9.5);
  EXPECT_EQ(kept["wholesale_price"], 11.0);
  EXPECT_EQ(kept["retail_price"], 12.0);
  EXPECT_EQ(kept["expiry_date"], "2025-01-31");
  // 4 × 2.5 for the line plus the cost of 50.
  EXPECT_EQ(scalar("SELECT total_amount FROM purchases"), "60.0");
}

}  // namespace
}  // namespace korvel::test
