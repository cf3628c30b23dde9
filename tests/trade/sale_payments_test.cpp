// Sale payments: the payment row, the booking into the receiving account, the
// journal entry, the sale's paid amount, and all of it or nothing.
#include <string>

#include "trade/sale_fixture.h"

namespace korvel::test {
namespace {

using nlohmann::json;

// Pays sales through create_sale_payment and follows the money into the tables it touches. A
// payment can reach an account in two ways: as a booking into the account it names, and as a
// journal entry that debits cash and credits the receivable account. The till takes no part in the
// entry, so its balances show the booking alone. The helpers read balances and the paid amount
// from the database, not from the command's answer.
class SalePayments : public SaleTest {
 protected:
  void SetUp() override {
    SaleTest::SetUp();
    cash = account("Cash", "Asset");
    receivable = account("Accounts Receivable", "Asset");
    till = account("Till drawer", "Asset");
    buyer = customer();
  }

  std::int64_t sale(std::optional<std::int64_t> currency = std::nullopt) {
    return insert("INSERT INTO sales (customer_id, date, currency_id, total_amount) VALUES (?, '2024-03-01', ?, 500)",
                  db::params(buyer, currency));
  }

  // Account and currency are json so that a test can send null for either.
  json pay(std::int64_t sale_id, json account_id, json currency_id, double rate, double amount,
           std::string date = "2024-03-02") {
    return ok("create_sale_payment", {{"saleId", sale_id},
                                      {"accountId", account_id},
                                      {"currencyId", currency_id},
                                      {"exchangeRate", rate},
                                      {"amount", amount},
                                      {"date", date}});
  }

  // The sum yields 0 for an account with no balance row, which keeps that case apart from the -1
  // that number gives for a failed query.
  double balance(std::int64_t account_id, std::int64_t currency_id) {
    return number(
        "SELECT COALESCE(SUM(balance), 0) FROM account_currency_balances WHERE account_id = ? AND "
        "currency_id = ?",
        db::params(account_id, currency_id));
  }

  double paid(std::int64_t sale_id) {
    return number("SELECT paid_amount FROM sales WHERE id = ?", db::params(sale_id));
  }

  std::int64_t cash = 0, receivable = 0, till = 0, buyer = 0;
};

TEST_F(SalePayments, BooksPostsAndRecomputesThePaidAmount) {
  const auto s = sale();

  // No account: the row, the entry and the paid amount, no booking. No currency: the base one.
  const json first = pay(s, nullptr, nullptr, 1, 100);
  EXPECT_TRUE(first["account_id"].is_null());
  EXPECT_EQ(first["currency_id"], 1);
  EXPECT_EQ(first["base_amount"], 100);
  EXPECT_EQ(count("account_transactions"), 0);
  // No account was named, so these two balances come from the journal entry.
  EXPECT_EQ(balance(cash, 1), 100);
  EXPECT_EQ(balance(receivable, 1), -100);
  EXPECT_EQ(integer("SELECT COUNT(*) FROM journal_entries WHERE reference_type = 'sale_payment' AND reference_id = ? "
                    "AND description = CONCAT('Payment for Sale #', ?)",
                    db::params(s, s)),
            1);

  // 100 at rate 2 into an account that is not the posting's: booked by the amount,
  // totalled by the base amount; the entry's lines carry 100 worth 200.
  const json second = pay(s, till, 2, 2, 100);
  EXPECT_EQ(second["base_amount"], 200);
  EXPECT_EQ(second["account_id"], till);
  EXPECT_EQ(integer("SELECT COUNT(*) FROM account_transactions WHERE account_id = ? AND transaction_type = 'deposit' "
                    "AND amount = 100 AND total = 200 AND rate = 2 AND currency = 'دالر' AND is_full = 0 "
                    "AND notes = CONCAT('Payment for Sale #', ?)",
                    db::params(till, s)),
            1);
  EXPECT_EQ(balance(till, 2), 100);
  // The balance per currency holds the 100 paid, while current_balance holds its base worth, 100 *
  // 2 = 200.
  EXPECT_EQ(number("SELECT current_balance FROM accounts WHERE id = ?", db::params(till)), 200);
  // One debit line on cash and one credit line on the receivable account match, hence 2.
  EXPECT_EQ(integer("SELECT COUNT(*) FROM journal_entry_lines WHERE currency_id = 2 AND exchange_rate = 2 AND "
                    "base_amount = 200 AND ((account_id = ? AND debit_amount = 100) OR "
                    "(account_id = ? AND credit_amount = 100))",
                    db::params(cash, receivable)),
            2);
  // The entry debits cash even though the booking went to the till.
  EXPECT_EQ(balance(cash, 2), 100);

  // Into the cash account itself: its balance moves once.
  pay(s, cash, 1, 1, 100);
  // Booking and entry both name cash here, yet it goes from 100 to 200, not to 300.
  EXPECT_EQ(balance(cash, 1), 200);
  // Just this booking counts: the earlier entries debited cash without moving its current_balance.
  EXPECT_EQ(number("SELECT current_balance FROM accounts WHERE id = ?", db::params(cash)), 100);

  // The paid amount sums the amounts, in the sale's currency, after a create and a delete alike.
  EXPECT_EQ(paid(s), 300);
  const auto other = sale(2);
  pay(other, nullptr, nullptr, 2, 100);
  const json later = pay(other, nullptr, nullptr, 2, 50);
  EXPECT_EQ(later["currency_id"], 2);  // the sale's currency
  EXPECT_EQ(paid(other), 150);
  EXPECT_EQ(ok("delete_sale_payment", {{"id", later["id"]}}), "Sale payment deleted successfully");
  EXPECT_EQ(paid(other), 100);
  EXPECT_EQ(refused("delete_sale_payment", {{"id", later["id"]}}), "Sale payment not found");

  // Deleting undoes no booking and no entry.
  EXPECT_EQ(ok("delete_sale_payment", {{"id", second["id"]}}), "Sale payment deleted successfully");
  EXPECT_EQ(balance(till, 2), 100);
  // The two payments that named an account were booked; the three without one were not.
  EXPECT_EQ(count("account_transactions"), 2);
  // One entry for each of the five payments made, including the two since deleted.
  EXPECT_EQ(count("journal_entries"), 5);
}

TEST_F(SalePayments, ListsNewestFirst) {
  const auto s = sale();
  const json a = pay(s, nullptr, nullptr, 1, 1, "2024-03-02");
  const json b = pay(s, nullptr, nullptr, 1, 2, "2024-03-05");
  const json c = pay(s, nullptr, nullptr, 1, 3, "2024-03-02");
  const json rows = ok("get_sale_payments", {{"saleId", s}});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["id"], b["id"]);
  EXPECT_EQ(rows[1]["id"], c["id"]);  // the same date: the later recorded first
  EXPECT_EQ(rows[2]["id"], a["id"]);
  // A sale id that does not exist gives an empty list, not an error.
  EXPECT_EQ(ok("get_sale_payments", {{"saleId", s + 1}}), json::array());
}

TEST_F(SalePayments, WithoutAReceivableAccountNothingIsPosted) {
  // The posting finds this account by its name, so renaming it is enough to switch the entry off.
  // The payment must still succeed and its booking still reach cash.
  run("UPDATE accounts SET name = 'Debtors' WHERE id = ?", db::params(receivable));
  pay(sale(), cash, nullptr, 1, 40);
  EXPECT_EQ(count("journal_entries"), 0);
  EXPECT_EQ(balance(cash, 1), 40);
}

TEST_F(SalePayments, AFailedPostingStoresNothing) {
  const auto s = sale();
  // The trigger makes the posting fail at its lines. The payment names the till so that a booking
  // is at stake as well, and the counts below show that none of it remains.
  run("CREATE TRIGGER refuse_lines BEFORE INSERT ON journal_entry_lines FOR EACH ROW "
      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no postings today'");
  const std::string why = refused("create_sale_payment", {{"saleId", s},
                                                          {"accountId", till},
                                                          {"currencyId", 1},
                                                          {"exchangeRate", 1},
                                                          {"amount", 100},
                                                          {"date", "2024-03-02"}});
  // The error must name the step that failed and carry the database's own message.
  EXPECT_TRUE(why.starts_with("Failed to insert journal entry line: ") && why.find("no postings today") != why.npos)
      << why;
  EXPECT_EQ(count("sale_payments"), 0);
  EXPECT_EQ(count("account_transactions"), 0);
  EXPECT_EQ(count("journal_entries"), 0);
  EXPECT_EQ(count("account_currency_balances"), 0);
  EXPECT_EQ(paid(s), 0);
}

}  // namespace
}  // namespace korvel::test
