// Every multi-row write stands or falls whole: a write refused midway (a trigger
// refusing one table's insert) answers its failure and leaves every table as it was.
#include <string>
#include <vector>

#include "trade/purchase_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

// Starts each test with a purchase of two lines and one cost, and a payment of 100 from an account
// given 1000, so that the update and delete cases have rows to change.
struct PurchaseAtomicity : PurchaseFixture {
  // The order matters: the balance row needs the account's id and the currency, and payment_args()
  // reads the account and purchase members, which are 0 until they are set here.
  void SetUp() override {
    exec("INSERT INTO currencies (name, base, rate) VALUES ('TUSD', 0, 1)");
    exec("INSERT INTO accounts (name, initial_balance, current_balance) VALUES ('Till', 0, 0)");
    // The query has no WHERE, so it relies on this account being the only one.
    account = std::stoll(scalar("SELECT id FROM accounts"));
    exec("INSERT INTO account_currency_balances (account_id, currency_id, balance) SELECT " + std::to_string(account) +
         ", id, 1000 FROM currencies WHERE name = 'TUSD'");
    purchase = create(two_lines(), json::array({json::array({"fee", 5})}))["id"].get<std::int64_t>();
    payment = ok("create_purchase_payment", payment_args(100))["id"].get<std::int64_t>();
  }
  json two_lines() { return json::array({line(tea, piece, 1, 2), line(sugar, dozen, 3, 4)}); }
  json payment_args(double amount) {
    return {{"purchaseId", purchase}, {"accountId", account}, {"amount", amount}, {"currency", "TUSD"}, {"rate", 1},
            {"date", "2024-05-11"}};
  }
  // A snapshot of the tables that these commands write. Sorting by id makes two snapshots
  // comparable, since the server promises no row order without it.
  json everything() {
    json all = json::array();
    for (const char* table : {"purchases", "purchase_items", "purchase_additional_costs", "purchase_payments",
                              "account_transactions", "account_currency_balances", "accounts"}) {
      all.push_back(rows(std::string("SELECT * FROM ") + table + " ORDER BY id"));
    }
    return all;
  }

  std::int64_t account = 0, purchase = 0, payment = 0;
};

TEST_F(PurchaseAtomicity, ARefusedInsertLeavesEveryTableAsItWas) {
  // The new costs differ from the stored single fee of 5, so a rewrite that was only half undone
  // would show in the snapshot.
  auto rewrite = purchase_args(two_lines(), json::array({json::array({"fee", 6}), json::array({"tax", 1})}));
  rewrite["id"] = purchase;
  // An update names the payment by its own id, without purchase or account. The amount goes from
  // 100 to 200 so that a leftover change to the balance would be seen.
  auto changed = payment_args(200);
  changed.erase("purchaseId");
  changed.erase("accountId");
  changed["id"] = payment;
  const json fresh = purchase_args(two_lines(), json::array({json::array({"fee", 5})}));

  struct Case {
    std::string command;
    json args;
    // The table whose inserts are refused, which decides how far the command gets before it fails.
    std::string table;
    std::string failure;
  };
  // One command is refused at several tables so that different amounts of earlier work must be
  // undone; a refused purchase item, for instance, comes after the purchase row it belongs to.
  // Deleting a purchase also corrects the balance for its payment, so that failure carries two
  // prefixes, the outer one first.
  const std::vector<Case> cases = {
      {"create_purchase", fresh, "purchases", "Failed to insert purchase: "},
      {"create_purchase", fresh, "purchase_items", "Failed to insert purchase item: "},
      {"create_purchase", fresh, "purchase_additional_costs", "Failed to insert purchase additional cost: "},
      {"update_purchase", rewrite, "purchase_items", "Failed to insert purchase item: "},
      {"update_purchase", rewrite, "purchase_additional_costs", "Failed to insert purchase additional cost: "},
      {"create_purchase_payment", payment_args(50), "purchase_payments", "Failed to insert purchase payment: "},
      {"create_purchase_payment", payment_args(50), "account_transactions", "Failed to create account transaction: "},
      {"create_purchase_payment", payment_args(50), "account_currency_balances",
       "Failed to update account currency balance: "},
      {"update_purchase_payment", changed, "account_transactions", "Failed to create account transaction: "},
      {"update_purchase_payment", changed, "account_currency_balances", "Failed to update account currency balance: "},
      {"delete_purchase_payment",
       {{"id", payment}},
       "account_currency_balances",
       "Failed to update account currency balance: "},
      {"delete_purchase",
       {{"id", purchase}},
       "account_currency_balances",
       "Failed to delete purchase: Failed to update account currency balance: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " refused at " + c.table);
    const json before = everything();
    // The trigger fires on INSERT only, so the balance cases rely on the balance being written by
    // an INSERT statement, even for a delete; a plain UPDATE would pass it by.
    exec("CREATE TRIGGER refuse_insert BEFORE INSERT ON " + c.table +
         " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'");
    const std::string error = refused(c.command, c.args);
    // Dropped in every round, as the next case creates a trigger of the same name.
    exec("DROP TRIGGER refuse_insert");
    // The prefix shows which step failed, and the trigger's own text below shows that it failed
    // for the intended reason.
    EXPECT_TRUE(error.starts_with(c.failure)) << error;
    EXPECT_NE(error.find("refused by the test"), std::string::npos) << error;
    EXPECT_EQ(everything(), before);
  }
}

}  // namespace
}  // namespace korvel::test
