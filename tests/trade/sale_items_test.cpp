// The line commands: line totals, the batch check with what a line already holds,
// and the sale's total set from its lines and its stored discount and costs.
#include <string>

#include "trade/sale_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

// Runs the commands that create, update and delete a sale line against one prepared sale, then
// checks both the answer and the stored rows. The sale carries services of 20, a discount of 10
// and a cost of 5, so its total must always be the sum of its lines plus 15. A test builds the
// shared fields with args, passes them through add for a create or rewrite for an update, and
// reads the result back with total.
const std::string kShort = "موجودی دسته کافی نیست (Insufficient batch stock)";

class SaleItems : public SaleTest {
 protected:
  void SetUp() override {
    SaleTest::SetUp();
    tea = product();
    // A sale whose stored order discount is 10 and additional cost 5, with one service line of 20.
    sale = insert(
        "INSERT INTO sales (customer_id, date, total_amount, base_amount, order_discount_amount, additional_cost) "
        "VALUES (?, '2024-04-01', 15, 15, 10, 5)",
        db::params(customer()));
    run("INSERT INTO services (id, name, price) VALUES (1, 'Fitting', 20)");
    run("INSERT INTO sale_service_items (sale_id, service_id, name, price, quantity, total) "
        "VALUES (?, 1, 'Fitting', 20, 1, 20)",
        db::params(sale));
  }

  // Batch and discount kind are json so that nullptr travels as a JSON null, meaning no batch or
  // no discount. The result names neither sale nor line until add or rewrite does.
  json args(json batch_id, double amount, std::int64_t unit = 1, double price = 12.5, json kind = nullptr,
            double value = 0) {
    return {{"productId", tea},           {"unitId", unit},       {"perPrice", price},    {"amount", amount},
            {"purchaseItemId", batch_id}, {"saleType", "retail"}, {"discountType", kind}, {"discountValue", value}};
  }
  json add(json a) {
    a["saleId"] = sale;
    return a;
  }
  json rewrite(std::int64_t id, json a) {
    a["id"] = id;
    return a;
  }
  double total() { return number("SELECT total_amount FROM sales WHERE id = ?", db::params(sale)); }

  std::int64_t tea = 0, sale = 0;
};

TEST_F(SaleItems, LineTotals) {
  struct Case {
    json kind;
    double value;
    double total;
  };
  // Each line starts from 3 * 12.5 = 37.5. Ten percent takes 3.75 off, leaving 33.75; discounts
  // above the line's worth stop at 0, and negative ones change nothing. The kind is
  // case-sensitive: "Fixed" gives no discount, yet is answered back as sent.
  const Case cases[] = {
      {nullptr, 0, 37.5}, {"percent", 10, 33.75}, {"percent", 150, 0}, {"percent", -5, 37.5},
      {"fixed", 50, 0},   {"fixed", -3, 37.5},    {"Fixed", 5, 37.5},
  };
  for (const auto& c : cases) {
    const json line = ok("create_sale_item", add(args(nullptr, 3, 1, 12.5, c.kind, c.value)));
    EXPECT_EQ(line["total"], c.total) << c.kind << " " << c.value;
    EXPECT_EQ(line["discount_type"], c.kind);
    run("DELETE FROM sale_items");
  }
  // With nothing sold, the fixed 5 would give -5; the total stays at 0.
  EXPECT_EQ(ok("create_sale_item", add(args(nullptr, 0, 1, 12.5, "fixed", 5)))["total"], 0);
}

TEST_F(SaleItems, AddRewriteAndDeleteKeepTheSaleTotal) {
  const auto b = batch(tea, 10);
  const json first = ok("create_sale_item", add(args(b, 2)));
  EXPECT_EQ(total(), 25 + 20 - 10 + 5);
  const json second = ok("create_sale_item", add(args(b, 4)));
  EXPECT_GT(second["id"].get<std::int64_t>(), first["id"].get<std::int64_t>());  // each time the newer line
  EXPECT_EQ(total(), 75 + 20 - 10 + 5);
  // The line commands move total_amount, now 90, and leave base_amount as it was inserted.
  EXPECT_EQ(number("SELECT base_amount FROM sales WHERE id = ?", db::params(sale)), 15);

  // The first line falls from 25 to 8 beside the second's 50, hence 58. No saleId is sent, so the
  // one answered comes from the stored line.
  const json changed = ok("update_sale_item", rewrite(first["id"], args(b, 1, 1, 8, nullptr, 0)));
  EXPECT_EQ(changed["total"], 8);
  EXPECT_EQ(changed["sale_id"], sale);
  EXPECT_EQ(total(), 58 + 20 - 10 + 5);

  EXPECT_EQ(ok("delete_sale_item", {{"id", second["id"]}}), "Sale item deleted successfully");
  EXPECT_EQ(total(), 8 + 20 - 10 + 5);
  EXPECT_EQ(refused("delete_sale_item", {{"id", second["id"]}}), "Sale item not found");
  EXPECT_EQ(refused("update_sale_item", rewrite(second["id"], args(nullptr, 1))),
            "Failed to retrieve updated sale item");
  EXPECT_EQ(total(), 8 + 20 - 10 + 5);
}

TEST_F(SaleItems, BatchCheck) {
  const auto b = batch(tea, 10), empty = batch(tea, 4), fives = batch(tea, 9.999);
  run("INSERT INTO units (name, ratio) VALUES ('pack', 5)");
  const auto pack = integer("SELECT id FROM units WHERE name = 'pack'");

  EXPECT_EQ(refused("create_sale_item", add(args(b, 11))), kShort);
  // Amounts are compared after conversion by the unit's ratio: 2 packs of 5 are 10, just over the
  // 9.999 bought.
  EXPECT_EQ(refused("create_sale_item", add(args(fives, 2, pack))), kShort);
  EXPECT_EQ(refused("create_sale_item", add(args(b, -1))), "Sale item amount must not be negative");
  EXPECT_EQ(refused("create_sale_item", add(args(b + 100, 1))), "Purchase item not found");
  EXPECT_EQ(count("sale_items"), 0);
  // Taking exactly what is left is allowed, and it leaves b with nothing for the move tried below.
  ok("create_sale_item", add(args(b, 10)));
  ok("create_sale_item", add(args(nullptr, 1000)));  // no batch, no check

  // A line of 4 on its own emptied batch may keep its 4, not move to another empty batch.
  const json held = ok("create_sale_item", add(args(empty, 4)));
  EXPECT_EQ(ok("update_sale_item", rewrite(held["id"], args(empty, 4)))["amount"], 4);
  EXPECT_EQ(refused("update_sale_item", rewrite(held["id"], args(empty, 4.5))), kShort);
  // The 4 this line holds count towards its own batch, not towards b.
  EXPECT_EQ(refused("update_sale_item", rewrite(held["id"], args(b, 4))), kShort);
  EXPECT_EQ(refused("update_sale_item", rewrite(held["id"], args(empty, -4))), "Sale item amount must not be negative");
  EXPECT_EQ(integer("SELECT purchase_item_id FROM sale_items WHERE id = ?", db::params(held["id"].get<int>())), empty);
}

}  // namespace
}  // namespace korvel::test
