// Each check of the books finds the inconsistency it is there for, on the shop's fixture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ledger/books_fixture.h"
#include "ledger/invariants.h"

namespace korvel::ledger {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// One inconsistency and the single violation it must cause. The statements also have to keep the
// other checks content, so they often adjust a second figure along with the planted one.
struct Planted {
  const char* what;
  // Run in this order. The case that switches FOREIGN_KEY_CHECKS off and on needs its statements
  // to share one session, as that setting belongs to the session.
  std::vector<const char*> sql;
  // The start of the violation, with the label that check_books() puts before it.
  const char* found;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Planted.
// Without it a failing case would print the struct's raw bytes.
void PrintTo(const Planted& planted, std::ostream* out) { *out << planted.what; }

class BookChecks : public ::testing::TestWithParam<Planted> {};

TEST_P(BookChecks, FindWhatWasPlanted) {
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  db::Database& db = (*opened)->checker();
  // The books must be consistent first, or a violation already there could be taken for the
  // planted one.
  ASSERT_EQ(check_books(db), Violations{});
  for (const char* sql : GetParam().sql) ASSERT_TRUE(db.execute(sql).has_value()) << sql;
  // ElementsAre with one matcher takes exactly one violation, so a plant that goes unnoticed
  // fails, and so does one that upsets a second check.
  EXPECT_THAT(check_books(db), ElementsAre(StartsWith(GetParam().found))) << GetParam().what;
}

// In the first case account 4 stores 120.5 and gets a deposit of 10, so it computes 130.5; its
// currency balance is set to 130.5 so that only the stored balance is wrong. In the second,
// account 2 gets 5 at rate 70: the stored balance of 650 includes the 350, but the currency
// balance should go from 300 to 305 and is set to 310. Test names are made from the case's
// position, since the titles contain spaces and brackets, which GoogleTest does not accept; a case
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Ledger, BookChecks,
    ::testing::Values(
        Planted{"a deposit row without its balance refresh",
                {"INSERT INTO account_transactions (account_id, transaction_type, amount, currency, rate, total, "
                 "transaction_date) VALUES (4, 'deposit', 10, 'افغانی', 1, 10, '2024-05-01')",
                 "INSERT INTO account_currency_balances (account_id, currency_id, balance) VALUES (4, 1, 130.5) "
                 "ON DUPLICATE KEY UPDATE balance = 130.5"},
                "stored balance: account 4 stores 120.500000, computes 130.500000"},
        Planted{"a per-currency balance moved twice by one deposit",
                {"INSERT INTO account_transactions (account_id, transaction_type, amount, currency, rate, total, "
                 "transaction_date) VALUES (2, 'deposit', 5, 'دالر', 70, 350, '2024-05-01')",
                 "UPDATE accounts SET current_balance = 650 WHERE id = 2",
                 "UPDATE account_currency_balances SET balance = 310 WHERE account_id = 2"},
                "currency balance: account 2 in currency 2 holds 310.000000, its movements give 305.000000"},
        Planted{"a posted entry with one side missing",
                {"INSERT INTO journal_entries (id, entry_number, entry_date, reference_type, reference_id) VALUES "
                 "(1, 'J000001', '2024-05-01', 'sale', 1)",
                 "INSERT INTO journal_entry_lines (journal_entry_id, account_id, currency_id, debit_amount, "
                 "credit_amount, exchange_rate, base_amount) VALUES (1, 3, 1, 100, 0, 1, 100)",
                 "UPDATE account_currency_balances SET balance = 100 WHERE account_id = 3"},
                "posted entry: entry 1 (sale) debits 100.000000, credits 0.000000"},
        Planted{
            "a batch sold past its stock (10 boxes of 12 = 120, sold 121)",
            {"INSERT INTO sales (id, customer_id, date, total_amount, base_amount) VALUES (1, 1, '2024-05-02', 0, 0)",
             "INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id) "
             "VALUES (1, 1, 1, 0, 121, 0, 1)"},
            "batch stock: batch 1 holds 120.000000, sale lines took 121.000000"},
        Planted{
            "a sale line on a batch bought with a negative quantity",
            {"INSERT INTO purchase_items (id, purchase_id, product_id, unit_id, per_price, amount, total) VALUES "
             "(3, 1, 3, 4, 0, -2, 0)",
             "INSERT INTO sales (id, customer_id, date, total_amount, base_amount) VALUES (1, 1, '2024-05-02', 0, 0)",
             "INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id) "
             "VALUES (1, 3, 4, 0, 1, 0, 3)"},
            "batch stock: batch 3 holds -2.000000, sale lines took 1.000000"},
        Planted{
            "a payment the sale does not count",
            {"INSERT INTO sales (id, customer_id, date, total_amount, base_amount) VALUES (1, 1, '2024-05-02', 50, 50)",
             "INSERT INTO sale_payments (sale_id, amount, base_amount, date) VALUES (1, 20, 20, '2024-05-02')"},
            "document total: sale 1 paid 0.000000, its payments 20.000000"},
        Planted{"a purchase line left out of the total",
                {"INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, total) VALUES "
                 "(1, 3, 4, 1, 1, 1)"},
                "document total: purchase 1 totals 1210.000000, its lines and costs 1211.000000"},
        Planted{"a line whose sale is gone",
                {"SET FOREIGN_KEY_CHECKS = 0",
                 "INSERT INTO sale_payments (sale_id, amount, base_amount, date) VALUES (77, 0, 0, '2024-05-02')",
                 "SET FOREIGN_KEY_CHECKS = 1"},
                "reference: 1 sale_payments rows name a missing sales row (sale_id)"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace korvel::ledger
