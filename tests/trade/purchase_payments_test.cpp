// Purchase payments and the account they are paid from: after every command the
// account's withdrawals and balances are exactly those of the payments left.
#include <string>

#include "trade/purchase_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

// Payments are created, changed and deleted while the paying account is checked against them.
// SetUp gives one account 1000 TUSD and 500 TEUR, leaves a second without balances, and stores a
// purchase to pay. pay() and change() build the arguments. expect_account_matches_payments() works
// out from the payments in the table what the account should hold, so it can be called after each
// step, but it depends on the starting balances set here.
struct PurchasePayments : PurchaseFixture {
  void SetUp() override {
    exec("INSERT INTO currencies (name, base, rate) VALUES ('TUSD', 0, 1), ('TEUR', 0, 2)");
    exec("INSERT INTO accounts (name, initial_balance, current_balance) VALUES ('Till', 0, 0), ('Empty', 0, 0)");
    account = std::stoll(scalar("SELECT id FROM accounts WHERE name = 'Till'"));
    empty_account = account + 1;
    exec("INSERT INTO account_currency_balances (account_id, currency_id, balance) SELECT " + std::to_string(account) +
         ", id, IF(name = 'TUSD', 1000, 500) FROM currencies WHERE name IN ('TUSD', 'TEUR')");
    purchase = create(json::array({line(tea, piece, 100, 30)}))["id"].get<std::int64_t>();
  }

  // account_id is JSON so that a payment can be sent without an account, as null.
  json pay(const json& account_id, double amount, const std::string& currency, double rate,
           const json& notes = nullptr) {
    return {{"purchaseId", purchase}, {"accountId", account_id}, {"amount", amount}, {"currency", currency},
            {"rate", rate},           {"date", "2024-05-11"},    {"notes", notes}};
  }
  // Carries no account: the payment keeps the one it was created with.
  static json change(const json& id, double amount, const std::string& currency, double rate) {
    return {{"id", id}, {"amount", amount}, {"currency", currency}, {"rate", rate}, {"date", "2024-05-12"}};
  }

  // Withdrawals, per-currency balances and the stored balance follow from the payments left.
  void expect_account_matches_payments() {
    // The join drops payments in a currency with no row in currencies, and the WHERE those without
    // an account: neither kind has a withdrawal. The withdrawal's notes are the fixed purchase
    // text, not the payment's own notes.
    EXPECT_EQ(
        rows("SELECT account_id, amount, currency, rate, total, transaction_date, notes, is_full "
             "FROM account_transactions WHERE transaction_type = 'withdraw' ORDER BY currency, amount"),
        rows("SELECT p.account_id, p.amount, p.currency, p.rate, p.total, p.date, "
             "CONCAT('Payment for Purchase #', p.purchase_id), 0 FROM purchase_payments p "
             "JOIN currencies c ON c.name = p.currency WHERE p.account_id IS NOT NULL ORDER BY currency, amount"));
    // Adding the payments back must give the starting 500 and 1000. COALESCE covers a currency
    // with no payments, where SUM is NULL and would turn the whole sum NULL.
    EXPECT_EQ(rows("SELECT c.name, b.balance + COALESCE((SELECT SUM(p.amount) FROM purchase_payments p "
                   "WHERE p.account_id = b.account_id AND p.currency = c.name), 0) FROM account_currency_balances b "
                   "JOIN currencies c ON c.id = b.currency_id WHERE b.account_id = " +
                   std::to_string(account) + " ORDER BY c.name"),
              json::parse(R"([["TEUR",500.0],["TUSD",1000.0]])"));
    // The stored balance starts at 0 and counts totals, that is amount times rate, so it goes
    // below zero: 100 TUSD at 85.5 makes it -8550 while the TUSD balance drops by 100.
    EXPECT_EQ(scalar("SELECT current_balance FROM accounts WHERE id = " + std::to_string(account)),
              scalar("SELECT 0 - COALESCE(SUM(total), 0) FROM account_transactions WHERE account_id = " +
                     std::to_string(account)));
  }
  std::string balance(const std::string& currency) {
    return scalar(
        "SELECT b.balance FROM account_currency_balances b JOIN currencies c ON c.id = b.currency_id "
        "WHERE b.account_id = " +
        std::to_string(account) + " AND c.name = '" + currency + "'");
  }

  std::int64_t account = 0, empty_account = 0, purchase = 0;
};

TEST_F(PurchasePayments, TheWholeBalancePassesAndACentMoreIsRefusedWithNothingWritten) {
  // The limit is the balance in the payment's own currency, and it is inclusive: 1000 passes
  // further down, 1000.01 does not. An account without a balance row has 0 available.
  EXPECT_EQ(refused("create_purchase_payment", pay(account, 1000.01, "TUSD", 1)),
            "Insufficient balance in account. Available: 1000, Required: 1000.01");
  EXPECT_EQ(refused("create_purchase_payment", pay(empty_account, 12.5, "TUSD", 1)),
            "Insufficient balance in account. Available: 0, Required: 12.5");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM purchase_payments"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM account_transactions"), "0");

  const auto paid = ok("create_purchase_payment", pay(account, 1000, "TUSD", 1, "first"));
  EXPECT_EQ(paid["amount"], 1000.0);
  EXPECT_EQ(paid["notes"], "first");
  EXPECT_EQ(balance("TUSD"), "0.0");
  expect_account_matches_payments();
}

TEST_F(PurchasePayments, ChangesAndDeletionsGiveTheWithdrawalBack) {
  const auto usd = ok("create_purchase_payment", pay(account, 100, "TUSD", 85.5));
  EXPECT_EQ(usd["total"], 8550.0);
  const auto eur = ok("create_purchase_payment", pay(account, 50, "TEUR", 2));
  const auto cash = ok("create_purchase_payment", pay(nullptr, 10, "TUSD", 1));
  // XYZ has no row in currencies: the payment is stored but takes nothing from the account.
  const auto unknown = ok("create_purchase_payment", pay(account, 7, "XYZ", 1));
  EXPECT_EQ(balance("TUSD"), "900.0");
  expect_account_matches_payments();

  const auto doubled = ok("update_purchase_payment", change(usd["id"], 200, "TUSD", 85.5));
  EXPECT_EQ(doubled["total"], 17100.0);
  EXPECT_EQ(doubled["account_id"], account);
  // The old 100 goes back before the new 200 is taken: 900 + 100 - 200.
  EXPECT_EQ(balance("TUSD"), "800.0");
  expect_account_matches_payments();

  ok("update_purchase_payment", change(usd["id"], 100, "TEUR", 2));
  // Changing the currency returns 100 to TUSD and takes 100 from TEUR, which held 450 after the
  // payment of 50: 350.
  EXPECT_EQ(balance("TUSD"), "1000.0");
  EXPECT_EQ(balance("TEUR"), "350.0");
  expect_account_matches_payments();

  // Refused after giving the old 100 back: 450 available; nothing changes.
  const json before = rows("SELECT * FROM purchase_payments");
  EXPECT_EQ(refused("update_purchase_payment", change(usd["id"], 1000, "TEUR", 2)),
            "Insufficient balance in account. Available: 450, Required: 1000");
  EXPECT_EQ(rows("SELECT * FROM purchase_payments"), before);
  expect_account_matches_payments();

  for (const json& id : {eur["id"], cash["id"], unknown["id"], json(999)}) {
    EXPECT_EQ(ok("delete_purchase_payment", {{"id", id}}), "Purchase payment deleted successfully");
    expect_account_matches_payments();
  }
  // 350 + 50 from the deleted TEUR payment; the changed one still holds 100.
  EXPECT_EQ(balance("TEUR"), "400.0");

  ok("create_purchase_payment", pay(account, 300, "TUSD", 1));
  ok("delete_purchase", {{"id", purchase}});
  // Deleting the purchase takes its payments and their withdrawals along and returns 300 TUSD and
  // 100 TEUR.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM purchase_payments"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM account_transactions"), "0");
  EXPECT_EQ(balance("TUSD"), "1000.0");
  EXPECT_EQ(balance("TEUR"), "500.0");
  expect_account_matches_payments();
}

TEST_F(PurchasePayments, ADeleteRefusedByASaleGivesNoMoneyBack) {
  ok("create_purchase_payment", pay(account, 100, "TUSD", 1));
  sell(std::stoll(scalar("SELECT id FROM purchase_items")), piece, 1);
  // The sale line refers to the purchase's line, so the delete fails as a whole: the 100 must stay
  // withdrawn, or the account would be repaid for a payment that still exists.
  EXPECT_TRUE(refused("delete_purchase", {{"id", purchase}}).starts_with("Failed to delete purchase: "));
  EXPECT_EQ(balance("TUSD"), "900.0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM purchase_payments"), "1");
  expect_account_matches_payments();
}

TEST_F(PurchasePayments, ListsOfOnePurchaseComeNewestFirst) {
  auto early = pay(nullptr, 1, "TUSD", 1);
  early["date"] = "2024-01-01";
  ok("create_purchase_payment", early);
  ok("create_purchase_payment", pay(nullptr, 2, "TUSD", 1));
  const auto listed = ok("get_purchase_payments_by_purchase", {{"purchaseId", purchase}});
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["amount"], 2.0);
  EXPECT_EQ(ok("get_purchase_payments_by_purchase", {{"purchaseId", 999}}), json::array());
}

}  // namespace
}  // namespace korvel::test
