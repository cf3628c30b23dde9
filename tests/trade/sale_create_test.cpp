// create_sale and update_sale: the stored figures, the batch-stock check summed
// over the request's lines, the journal entry and first payment, and all of it or
// nothing; two tills drawing on one batch take turns.
#include <chrono>
#include <string>
#include <thread>

#include "trade/sale_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

class SaleCreate : public SaleTest {
 protected:
  void SetUp() override {
    SaleTest::SetUp();
    buyer = customer();
    tea = product();
  }

  // A product line [product, unit, price, amount, batch, type, discount kind, value].
  json line(std::int64_t batch_id, double amount, std::int64_t unit_id = 1, double price = 10) {
    return json::array({tea, unit_id, price, amount, batch_id, "retail", nullptr, 0});
  }

  json request(json items, double paid = 0, json costs = json::array()) {
    return {{"customerId", buyer},          {"date", "2024-05-01"},      {"notes", "till 1"},
            {"currencyId", nullptr},        {"exchangeRate", 1},         {"paidAmount", paid},
            {"additionalCosts", costs},     {"items", std::move(items)}, {"serviceItems", json::array()},
            {"orderDiscountType", nullptr}, {"orderDiscountValue", 0}};
  }

  void expect_nothing_stored() {
    EXPECT_EQ(count("sales"), 0);
    EXPECT_EQ(count("sale_items"), 0);
    EXPECT_EQ(count("sale_payments"), 0);
    EXPECT_EQ(count("journal_entries"), 0);
  }

  std::int64_t buyer = 0, tea = 0;
};

const std::string kShort = "موجودی دسته کافی نیست (Insufficient batch stock)";

TEST_F(SaleCreate, StoresFiguresPostingAndFirstPayment) {
  const auto receivable = account("Accounts Receivable", "Asset");
  const auto revenue = account("Sales", "Revenue");
  const auto b = batch(tea, 10);
  json args = request(json::array({json::array({tea, 1, 19.99, 3, b, "retail", "percent", 15}),
                                   json::array({tea, 1, 1.005, 1, nullptr, "wholesale", "Percent", 50})}),
                      40, json::array({json::array({"delivery", 3.333}), json::array({"box", 1.111})}));
  args["serviceItems"] = json::array({json::array({1, "Fitting", 12, 1.5, "fixed", 1.25})});
  args["currencyId"] = 2;
  args["exchangeRate"] = 2;
  args["orderDiscountType"] = "percent";
  args["orderDiscountValue"] = 10;
  run("INSERT INTO services (id, name, price) VALUES (1, 'Fitting', 12)");

  const json sale = ok("create_sale", args);
  // 50.97 + 1.00 + 16.75 = 68.72, less 6.87, plus 4.444.
  EXPECT_EQ(sale["total_amount"], 66.29);
  EXPECT_EQ(sale["order_discount_amount"], 6.87);
  EXPECT_EQ(sale["additional_cost"], 3.333 + 1.111);
  EXPECT_EQ(sale["base_amount"], 66.29 * 2);
  EXPECT_EQ(sale["paid_amount"], 40);
  EXPECT_EQ(sale["currency_id"], 2);
  EXPECT_TRUE(sale["discount_code_id"].is_null());
  const auto id = sale["id"].get<std::int64_t>();
  EXPECT_EQ(integer("SELECT MAX(id) FROM sales"), id);

  // Lines as sent, in order, with their totals; the capitalised kind is kept and gives no discount.
  const json items = ok("get_sale_items", {{"saleId", id}});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["total"], 50.97);
  EXPECT_EQ(items[1]["total"], 1.0);
  EXPECT_EQ(items[1]["discount_type"], "Percent");
  EXPECT_EQ(number("SELECT total FROM sale_service_items WHERE sale_id = ?", db::params(id)), 16.75);
  EXPECT_EQ(count("sale_additional_costs"), 2);

  // Receivable against revenue by the total in the sale's currency at its rate.
  EXPECT_EQ(integer("SELECT COUNT(*) FROM journal_entries WHERE reference_type = 'sale' AND reference_id = ? AND "
                    "description = 'till 1'",
                    db::params(id)),
            1);
  EXPECT_EQ(integer("SELECT COUNT(*) FROM journal_entry_lines WHERE currency_id = 2 AND exchange_rate = 2 AND "
                    "description = CONCAT('Sale #', ?) AND ((account_id = ? AND debit_amount = 66.29) OR "
                    "(account_id = ? AND credit_amount = 66.29))",
                    db::params(id, receivable, revenue)),
            2);
  // The first payment: in the posting currency, at no account.
  EXPECT_EQ(integer("SELECT COUNT(*) FROM sale_payments WHERE sale_id = ? AND currency_id = 2 AND amount = 40 AND "
                    "base_amount = 80 AND account_id IS NULL",
                    db::params(id)),
            1);
  EXPECT_EQ(count("account_transactions"), 0);
}

TEST_F(SaleCreate, WithoutPostingAccountsOrCurrencyTheSaleStandsAlone) {
  json args = request(json::array({line(batch(tea, 5), 1)}));
  const json sale = ok("create_sale", args);
  EXPECT_TRUE(sale["currency_id"].is_null());
  EXPECT_EQ(count("journal_entries"), 0);
  EXPECT_EQ(count("sale_payments"), 0);  // paidAmount 0 writes no payment

  // No currency sent: the first payment is in the base currency.
  args["paidAmount"] = 5;
  const json paid = ok("create_sale", args);
  EXPECT_EQ(integer("SELECT currency_id FROM sale_payments WHERE sale_id = ?", db::params(paid["id"].get<int>())), 1);
}

TEST_F(SaleCreate, RefusesBeforeWritingAnything) {
  const auto b = batch(tea, 10);
  const auto boxes = batch(tea, 2, 2);  // 2 جعبه of 12: 24 base units
  struct Case {
    const char* what;
    json items;
    std::string error;
  };
  const Case cases[] = {
      {"no lines", json::array(), "Sale must have at least one product item or service item"},
      {"two lines on one batch over it", json::array({line(b, 6), line(b, 4.000001)}), kShort},
      {"a unit of 12 over the batch", json::array({line(boxes, 2.01, 2)}), kShort},
      {"a boxed batch sold by the piece over it", json::array({line(boxes, 25)}), kShort},
      {"no such batch", json::array({line(b + 100, 1)}), "Purchase item not found"},
      {"a negative amount on a batch", json::array({line(b, 11), line(b, -2)}),
       "Sale item amount must not be negative"},
  };
  account("Accounts Receivable", "Asset");
  account("Sales", "Revenue");
  for (const auto& c : cases) {
    EXPECT_EQ(refused("create_sale", request(c.items, 50, json::array({json::array({"delivery", 5})}))), c.error)
        << c.what;
    expect_nothing_stored();
  }

  EXPECT_EQ(refused("create_sale", request(json::array({line(b, 1)}), -5)), "Paid amount must not be negative");
  expect_nothing_stored();

  // Exactly at the batch, within 1e-9, and a unit of 12 drawing 12 a piece, pass.
  ok("create_sale", request(json::array({line(b, 6), line(b, 4 + 1e-10)})));
  ok("create_sale", request(json::array({line(boxes, 1.5, 2), line(boxes, 6)})));
  EXPECT_EQ(refused("create_sale", request(json::array({line(boxes, 0.01)}))), kShort);
  // A negative price and a line without a batch are sold as sent.
  ok("create_sale",
     request(json::array({line(b, 0, 1, -5), json::array({tea, 1, 3, 1000, nullptr, nullptr, nullptr, 0})})));
}

TEST_F(SaleCreate, ArgumentErrorsNameTheFirstBadKeyAndStoreNothing) {
  const auto b = batch(tea, 5);
  const std::string bad = "invalid args `";
  struct Case {
    const char* what;
    json args;
    std::string key;
  };
  json no_value = request(json::array({line(b, 1)}));
  no_value.erase("orderDiscountValue");
  json short_row = request(json::array({line(b, 1), json::array({tea, 1, 10, 1, b, "retail", nullptr})}));
  json both_bad = request(json::array({json::array({tea})}), 0, json::array({json::array({"only a name"})}));
  json no_services = request(json::array({line(b, 1)}));
  no_services.erase("serviceItems");
  json text_customer = request(json::array({line(b, 1)}));
  text_customer["customerId"] = "3";
  const Case cases[] = {
      {"no order discount value", no_value, "orderDiscountValue"}, {"a line one element short", short_row, "items"},
      {"costs before lines", both_bad, "additionalCosts"},         {"no service lines", no_services, "serviceItems"},
      {"a customer id as text", text_customer, "customerId"},
  };
  for (const auto& c : cases) {
    const std::string why = refused("create_sale", c.args);
    EXPECT_TRUE(why.starts_with(bad + c.key + "` for command `create_sale`: ")) << c.what << ": " << why;
  }
  EXPECT_EQ(count("sales"), 0);

  // An absent kind is none, and an integer rate reads as its double.
  json plain = request(json::array({line(b, 1)}));
  plain.erase("orderDiscountType");
  EXPECT_EQ(ok("create_sale", plain)["exchange_rate"], 1.0);
}

TEST_F(SaleCreate, AFailedPostingLeavesNoSale) {
  account("Accounts Receivable", "Asset");
  account("Sales", "Revenue");
  run("CREATE TRIGGER refuse_lines BEFORE INSERT ON journal_entry_lines FOR EACH ROW "
      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no postings today'");
  const std::string why = refused("create_sale", request(json::array({line(batch(tea, 5), 1)}), 10));
  EXPECT_TRUE(why.starts_with("Failed to insert journal entry line: ") && why.find("no postings today") != why.npos)
      << why;
  expect_nothing_stored();
  EXPECT_EQ(count("account_currency_balances"), 0);
}

TEST_F(SaleCreate, UpdateGivesBackWhatTheSaleHolds) {
  account("Accounts Receivable", "Asset");
  account("Sales", "Revenue");
  const auto b = batch(tea, 4);
  const json created = ok("create_sale", request(json::array({line(b, 4)}), 20));
  const auto id = created["id"].get<std::int64_t>();
  auto update = [&](json items, double paid) {
    json args = request(std::move(items), paid);
    args["id"] = id;
    return args;
  };

  // The batch is empty, but the sale's own 4 are given back: an unchanged re-save passes.
  json same = ok("update_sale", update(json::array({line(b, 4)}), 999));
  EXPECT_EQ(same["paid_amount"], 20);  // paid_amount is the payments' business
  EXPECT_EQ(same["total_amount"], 40);

  // More than the batch holds is refused and the sale stays as it was.
  const auto line_id = integer("SELECT id FROM sale_items WHERE sale_id = ?", db::params(id));
  EXPECT_EQ(refused("update_sale", update(json::array({line(b, 3), line(b, 1.5)}), 20)), kShort);
  EXPECT_EQ(refused("update_sale", update(json::array(), 20)),
            "Sale must have at least one product item or service item");
  EXPECT_EQ(integer("SELECT id FROM sale_items WHERE sale_id = ?", db::params(id)), line_id);
  EXPECT_EQ(number("SELECT total_amount FROM sales WHERE id = ?", db::params(id)), 40);

  // A smaller sale with new figures: the lines are new, the entry keeps the figures of creation.
  json smaller = update(json::array({line(b, 1, 1, 7.5), line(b, 2, 1, 7.5)}), 20);
  smaller["orderDiscountType"] = "fixed";
  smaller["orderDiscountValue"] = 100;
  const json updated = ok("update_sale", smaller);
  EXPECT_EQ(updated["total_amount"], 0);
  EXPECT_EQ(updated["order_discount_amount"], 22.5);
  const json items = ok("get_sale_items", {{"saleId", id}});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_GT(items[0]["id"].get<std::int64_t>(), line_id);
  EXPECT_EQ(items[1]["amount"], 2);
  EXPECT_EQ(number("SELECT SUM(debit_amount) FROM journal_entry_lines"), 40);

  // An id without a sale: the first line insert is refused and nothing changes.
  json none = update(json::array({line(b, 1)}), 0);
  none["id"] = id + 50;
  EXPECT_TRUE(refused("update_sale", none).starts_with("Failed to insert sale item: "));
  EXPECT_EQ(count("sale_items"), 2);
}

TEST_F(SaleCreate, TheSecondTillWaitsForTheFirstAndSeesItsSale) {
  const auto b = batch(tea, 5);
  const auto walk_in = customer("Walk-in", "0");
  commands::AppState other;
  other.session.sign_in({1, "second till"});
  ASSERT_TRUE(commands::dispatch_command(other, "db_open", R"({"dbName":"db"})").has_value());
  db::Database& raw = **other.db.lock().value();

  // The first till holds the batch and takes all of it, not yet committed.
  auto scope = raw.begin();
  ASSERT_TRUE(scope.has_value()) << scope.error();
  ASSERT_TRUE(
      raw.query("SELECT id FROM purchase_items WHERE id = ? FOR UPDATE", db::params(b), db::single<std::int64_t>())
          .has_value());

  Result<std::string> answer = fail("not run");
  std::thread second(
      [&] { answer = commands::dispatch_command(app, "create_sale", request(json::array({line(b, 3)})).dump()); });
  // Wait until the second till is waiting on the batch's lock.
  auto watcher = [&]() -> std::int64_t {
    auto rows = raw.query(
        "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND INFO LIKE "
        "'%FROM purchase_items WHERE id IN%FOR UPDATE'",
        {}, db::single<std::int64_t>());
    return rows && !rows->empty() ? rows->front() : -1;
  };
  for (int i = 0; i < 250 && watcher() < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(watcher(), 1);

  ASSERT_TRUE(raw.execute("INSERT INTO sales (customer_id, date) VALUES (?, '2024-05-01')", db::params(walk_in)));
  ASSERT_TRUE(
      raw.execute("INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, "
                  "purchase_item_id) VALUES (LAST_INSERT_ID(), ?, 1, 1, 5, 5, ?)",
                  db::params(tea, b)));
  ASSERT_TRUE(scope->commit());
  second.join();
  ASSERT_FALSE(answer.has_value()) << *answer;
  EXPECT_EQ(answer.error(), kShort);
  EXPECT_EQ(count("sales"), 1);
}

}  // namespace
}  // namespace korvel::test
