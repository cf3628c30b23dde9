// What is left of each batch: the shared routine, the batch list and the product total.
#include <string>
#include <tuple>
#include <vector>

#include "trade/catalogue/batch_stock.h"
#include "trade/purchase_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

struct BatchStock : PurchaseFixture {
  // Calls the routine directly on the application's database, so its raw result can be set against
  // what the two commands answer.
  Result<double> remaining(std::int64_t purchase_item) {
    return store::with_open_database(
        app.db, [&](db::Database& db) { return trade::get_batch_remaining_stock(db, purchase_item); });
  }
};

TEST_F(BatchStock, RemaindersOfTheRoutineTheListAndTheTotal) {
  struct Sale {
    // An index into the case's batches, not a database id; the ids are known only once the
    // purchases exist.
    std::size_t batch;
    std::int64_t unit;
    double amount;
  };
  struct Case {
    std::string name;
    std::vector<std::pair<std::int64_t, double>> batches;  // unit, amount
    std::vector<Sale> sales;
    std::vector<double> routine;  // per batch, base units
    json listed;                  // remaining_quantity of each listed batch, in its unit
    double total_base;
  };
  // Two dozen are 24 pieces; selling 5 and then a dozen leaves 7, listed as 7 / 12 = 0.583333
  // dozens, rounded to six places. An oversold batch counts as 0 and does not eat into the others:
  // 2 - 4 leaves 0, so the total is 5 and not 3. Taking 0.1 from 0.3 three times leaves a tiny
  // floating remainder that has to come out as 0. A carton is 24 pieces, so 1.5 cartons make 36.
  const std::vector<Case> cases = {
      {"dozens sold in pieces and dozens",
       {{dozen, 2}},
       {{0, piece, 5}, {0, dozen, 1}},
       {7},
       json::array({0.583333}),
       7},
      {"sold exactly out", {{dozen, 1}, {piece, 3}}, {{0, piece, 12}}, {0, 3}, json::array({3.0}), 3},
      {"oversold after a smaller edit", {{piece, 2}, {piece, 5}}, {{0, piece, 4}}, {0, 5}, json::array({5.0}), 5},
      {"floating residue", {{piece, 0.3}}, {{0, piece, 0.1}, {0, piece, 0.1}, {0, piece, 0.1}}, {0}, json::array(), 0},
      {"no sales", {{carton, 1.5}}, {}, {36}, json::array({1.5}), 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM sale_items");
    exec("DELETE FROM purchases");
    std::vector<std::int64_t> ids;
    for (const auto& [unit, amount] : c.batches) {
      create(json::array({line(tea, unit, 1, amount)}));
      // The purchase just made has one line, so the highest id is that of this batch.
      ids.push_back(std::stoll(scalar("SELECT MAX(id) FROM purchase_items")));
    }
    for (const auto& sale : c.sales) sell(ids[sale.batch], sale.unit, sale.amount);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      auto left = remaining(ids[i]);
      ASSERT_TRUE(left.has_value()) << left.error();
      // Compared exactly, with no tolerance: a residue such as 1e-17 would fail.
      EXPECT_EQ(*left, c.routine[i]) << "batch " << i;
    }
    json listed = json::array();
    for (const auto& batch : ok("get_product_batches", {{"productId", tea}}))
      listed.push_back(batch["remaining_quantity"]);
    // Comparing whole arrays also proves that sold-out batches are left out: the routine answers 0
    // for them, but the list has no entry.
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(ok("get_product_stock", {{"productId", tea}})["total_base"], c.total_base);
  }
}

TEST_F(BatchStock, BatchesComeOldestFirstThenByLine) {
  // The later purchase is entered first, so sorting by id alone would put it at the front. The two
  // lines of the older purchase then keep their order and share its number, BATCH-000002.
  auto later = purchase_args(json::array({line(tea, piece, 1, 1)}));
  later["date"] = "2024-07-01";
  ok("create_purchase", later);
  create(json::array({line(tea, piece, 1, 2), line(tea, dozen, 1, 3)}));
  const auto batches = ok("get_product_batches", {{"productId", tea}});
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0]["amount"], 2.0);
  EXPECT_EQ(batches[1]["amount"], 3.0);
  EXPECT_EQ(batches[1]["batch_number"], "BATCH-000002");
  EXPECT_EQ(batches[2]["purchase_date"], "2024-07-01");
}

TEST_F(BatchStock, StockInAUnitAndTheEdges) {
  create(json::array({line(tea, carton, 1, 1)}));  // 24 pieces
  // A ratio of 0 would divide by zero when the stock is converted; the answer expected for it is
  // 0.
  exec("INSERT INTO units (name, ratio) VALUES ('t-zero', 0)");
  const std::string zero = scalar("SELECT id FROM units WHERE name = 't-zero'");
  EXPECT_EQ(ok("get_product_stock", {{"productId", tea}, {"unitId", dozen}}),
            json::parse(R"({"product_id":)" + std::to_string(tea) + R"(,"total_base":24.0,"total_in_unit":2.0})"));
  // Without a unit the converted total is null, while an unknown unit id counts as ratio 1 and
  // gives the 24 base pieces.
  EXPECT_EQ(ok("get_product_stock", {{"productId", tea}})["total_in_unit"], nullptr);
  EXPECT_EQ(ok("get_product_stock", {{"productId", tea}, {"unitId", std::stoll(zero)}})["total_in_unit"], 0.0);
  EXPECT_EQ(ok("get_product_stock", {{"productId", tea}, {"unitId", 9999}})["total_in_unit"], 24.0);
  EXPECT_EQ(ok("get_product_stock", {{"productId", sugar}})["total_base"], 0.0);
  EXPECT_EQ(ok("get_product_batches", {{"productId", sugar}}), json::array());
  // An unknown batch is an error for the routine, whereas a product without purchases just has
  // zero stock and an empty list.
  EXPECT_EQ(remaining(9999).error(), "Purchase item not found");
}

}  // namespace
}  // namespace korvel::test
