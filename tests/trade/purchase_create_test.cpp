// Creating, rewriting, reading and deleting purchases with their lines and costs.
#include <string>
#include <vector>

#include "trade/purchase_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

// Each test sends purchase commands through the dispatcher against a fresh database and compares
// the JSON answer with what SQL reads back. create() and ok() fail the test on a refusal, while
// refused() returns the error text for checking. The order of calls within a test matters, because
// a batch number depends on the purchases stored at that moment.
struct Purchases : PurchaseFixture {};

TEST_F(Purchases, BatchNumbersFollowTheLargestStored) {
  struct Case {
    std::vector<std::string> stored;
    std::string next;
  };
  // The next number is one above the largest found after the BATCH- prefix. Digits are read up to
  // the first letter, so BATCH-12X counts as 12, beats 9 and gives 13, while BATCH-ABC counts as
  // 0. Other prefixes and NULL are passed over. Six digits are a minimum width, so 999999 grows to
  // seven.
  const std::vector<Case> cases = {
      {{}, "BATCH-000001"},
      {{"BATCH-000009", "BATCH-12X"}, "BATCH-000013"},
      {{"BATCH-ABC"}, "BATCH-000001"},
      {{"LOT-000500", "NULL"}, "BATCH-000001"},
      {{"BATCH-999999"}, "BATCH-1000000"},
      {{"BATCH-1000000"}, "BATCH-1000001"},
  };
  for (const auto& c : cases) {
    // Also removes the purchase the previous case created, which could raise this case's number.
    exec("DELETE FROM purchases");
    for (const auto& number : c.stored) {
      exec("INSERT INTO purchases (supplier_id, date, total_amount, batch_number) VALUES (" + std::to_string(supplier) +
           ", '2024-01-01', 0, " + (number == "NULL" ? number : "'" + number + "'") + ")");
    }
    EXPECT_EQ(create(json::array())["batch_number"], c.next) << testing::PrintToString(c.stored);
  }
}

TEST_F(Purchases, DeletingTheHighestNumberIssuesItAgainAndALowerOneLeavesAGap) {
  const auto first = create(json::array());
  const auto second = create(json::array());
  const auto third = create(json::array());
  ok("delete_purchase", {{"id", third["id"]}});
  // The largest number left is 2, so 3 is issued again. Below, deleting the first leaves 3 as the
  // largest, so 4 follows and 1 stays unused.
  EXPECT_EQ(create(json::array())["batch_number"], "BATCH-000003");
  ok("delete_purchase", {{"id", first["id"]}});
  EXPECT_EQ(create(json::array())["batch_number"], "BATCH-000004");
  EXPECT_EQ(second["batch_number"], "BATCH-000002");
}

TEST_F(Purchases, TotalsCountLinesAndCostsWhileTheCostColumnStaysZero) {
  const auto created = create(json::array({line(tea, piece, 2, 3.5), line(sugar, dozen, 10, 1)}),
                              json::array({json::array({"transport", 5})}));
  // 2 × 3.5 + 10 × 1 + 5 = 22: the price is per dozen, so the unit's ratio of 12 does not enter
  // the total.
  EXPECT_EQ(created["total_amount"], 22.0);
  EXPECT_EQ(created["additional_cost"], 5.0);
  EXPECT_EQ(created["batch_number"], "BATCH-000001");
  EXPECT_EQ(rows("SELECT total FROM purchase_items ORDER BY id"), json::parse("[[7.0],[10.0]]"));
  EXPECT_EQ(scalar("SELECT additional_cost FROM purchases"), "0.0");

  const auto detail = ok("get_purchase", {{"id", created["id"]}});
  EXPECT_EQ(detail[0], created);
  EXPECT_EQ(detail[1].size(), 2u);
  EXPECT_EQ(ok("get_purchase_additional_costs", {{"purchaseId", created["id"]}})[0]["name"], "transport");

  const auto empty = create(json::array());
  EXPECT_EQ(empty["total_amount"], 0.0);
  EXPECT_EQ(empty["additional_cost"], 0.0);
  EXPECT_EQ(empty["batch_number"], "BATCH-000002");
}

TEST_F(Purchases, TwoOfOneSupplierAndDateEachAnswerTheirOwnRow) {
  const auto a = create(json::array({line(tea, piece, 1, 1)}));
  const auto b = create(json::array({line(tea, piece, 2, 1)}));
  EXPECT_NE(a["id"], b["id"]);
  EXPECT_NE(a["batch_number"], b["batch_number"]);
  // Looking the new row up by supplier and date could find the first one; a total of 2 proves it
  // is the second.
  EXPECT_EQ(b["total_amount"], 2.0);
}

TEST_F(Purchases, BadRowsAndUnknownIdsWriteNothing) {
  const json eight = json::array({tea, piece, 1, 1, nullptr, nullptr, nullptr, nullptr});
  auto ten = line(tea, piece, 1, 1);
  ten.push_back(nullptr);
  for (const json& items : {json::array({eight}), json::array({ten}), json::array({json::array({tea, "x", 1, 1})})}) {
    EXPECT_TRUE(refused("create_purchase", purchase_args(items))
                    .starts_with("invalid args `items` for command `create_purchase`: "));
  }
  // The first line is valid, so the zero counts at the end show that a failure on the second
  // undoes the purchase and the first line too.
  const std::string unknown_product =
      refused("create_purchase", purchase_args(json::array({line(tea, piece, 1, 1), line(999, piece, 1, 1)})));
  EXPECT_TRUE(unknown_product.starts_with("Failed to insert purchase item: ")) << unknown_product;
  EXPECT_TRUE(
      refused(
          "create_purchase",
          {{"supplierId", 999}, {"date", "2024-01-01"}, {"additionalCosts", json::array()}, {"items", json::array()}})
          .starts_with("Failed to insert purchase: "));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM purchases"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM purchase_items"), "0");
}

TEST_F(Purchases, UpdateReplacesLinesAndKeepsBatchNumberAndCreation) {
  const auto created = create(json::array({line(tea, piece, 2, 3)}), json::array({json::array({"fee", 1})}));
  const std::string old_line = scalar("SELECT id FROM purchase_items");
  auto args = purchase_args(json::array({line(sugar, carton, 5, 2), line(tea, piece, 1, 1)}),
                            json::array({json::array({"fee", 2}), json::array({"tax", 3})}), "2024-06-01");
  args["id"] = created["id"];
  args["notes"] = "second look";
  args["supplierId"] = other_supplier;
  const auto updated = ok("update_purchase", args);
  EXPECT_EQ(updated["batch_number"], created["batch_number"]);
  EXPECT_EQ(updated["created_at"], created["created_at"]);
  // 5 × 2 + 1 × 1 for the lines plus 2 + 3 for the costs; the old fee of 1 is gone.
  EXPECT_EQ(updated["total_amount"], 16.0);
  EXPECT_EQ(updated["additional_cost"], 5.0);
  EXPECT_EQ(updated["notes"], "second look");
  EXPECT_EQ(updated["supplier_id"], other_supplier);
  // Old lines are deleted, not edited, so a line id does not survive an update.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM purchase_items WHERE id = " + old_line), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM purchase_items"), "2");

  auto emptied = purchase_args(json::array());
  emptied["id"] = created["id"];
  EXPECT_EQ(ok("update_purchase", emptied)["total_amount"], 0.0);

  auto missing = purchase_args(json::array({line(tea, piece, 1, 1)}));
  missing["id"] = 999;
  // An unknown purchase is caught by the line insert; with no lines to insert it shows up when the
  // row is read back, hence the other message below.
  EXPECT_TRUE(refused("update_purchase", missing).starts_with("Failed to insert purchase item: "));
  missing["items"] = json::array();
  EXPECT_EQ(refused("update_purchase", missing), "Failed to retrieve updated purchase");
  auto short_cost = purchase_args(json::array({json::array({1})}), json::array({json::array({"fee"})}));
  short_cost["id"] = created["id"];
  EXPECT_TRUE(refused("update_purchase", short_cost).starts_with("invalid args `additionalCosts`"));
}

TEST_F(Purchases, ReadsAndDeletesOfUnknownIds) {
  EXPECT_EQ(refused("get_purchase", {{"id", 42}}), "Purchase not found");
  // Unlike the read, a delete of an unknown id is answered as a success.
  EXPECT_EQ(ok("delete_purchase", {{"id", 42}}), "Purchase deleted successfully");
  EXPECT_EQ(ok("get_purchase_items", {{"purchaseId", 42}}), json::array());
  EXPECT_EQ(ok("get_purchase_additional_costs", {{"purchaseId", 42}}), json::array());
}

}  // namespace
}  // namespace korvel::test
