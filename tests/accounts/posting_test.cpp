// The shared money routines: computed and per-currency balances, the transaction
// insert, the refusal figures, entry numbering and what each posted line does.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "accounts/balances.h"
#include "accounts/journal_posting.h"
#include "accounts/money_fixture.h"

namespace korvel::accounts {
namespace {

using records::JournalEntryLineRow;

// Adds nothing to the fixture but a suite name. SetUp gives each test a database of its own, so
// ids, entry numbers and triggers don't carry over from one test to the next.
class PostingTest : public test::MoneyTest {};

// Plain TEST, as no database is involved. The text has the fewest digits that read back as the
// same double, so 0.1 stays "0.1" while 1.0 / 3 needs sixteen digits. Very large and very small
// values are written out with zeros, never as 1e+21 or 1e-07.
TEST(BalanceFigure, ShortestRoundTripWithoutExponent) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{100, "100"},
               {150.5, "150.5"},
               {0.1, "0.1"},
               {1000.01, "1000.01"},
               {0, "0"},
               {-12.25, "-12.25"},
               {1e21, "1000000000000000000000"},
               {1e-7, "0.0000001"},
               {1.0 / 3, "0.3333333333333333"}};
  for (const Case& c : cases) EXPECT_EQ(balance_figure(c.value), c.text);
  EXPECT_EQ(insufficient_balance_text(100, 150.5), "Insufficient balance in account. Available: 100, Required: 150.5");
}

// Follows one account through two separate figures: the computed balance, made of the initial
// balance and the transactions, and the per-currency balance, a row moved or set directly. Neither
// changes the other here.
TEST_F(PostingTest, ComputedAndPerCurrencyBalances) {
  const std::int64_t account = add_account("Cash", "Asset", 70);
  const std::int64_t afn = currency_id("افغانی");
  EXPECT_EQ(compute_account_balance(db(), account), 70.0);
  EXPECT_EQ(compute_account_balance(db(), 9999), 0.0);  // a missing account is no error

  // Totals count, never amounts.
  ASSERT_TRUE(insert_account_transaction(
      db(), {account, TransactionType::deposit, 100, "دالر", 2, 200, "2024-01-02", false, "in"}));
  ASSERT_TRUE(insert_account_transaction(
      db(), {account, TransactionType::withdraw, 50, "افغانی", 1, 50, "2024-01-03", true, std::nullopt}));
  // 70 initial + 200 deposited - 50 withdrawn = 220. The deposit's amount is 100 at rate 2, so
  // counting amounts in place of totals would give 120.
  EXPECT_EQ(compute_account_balance(db(), account), 220.0);
  EXPECT_EQ(one<std::string>("SELECT CONCAT_WS('|', transaction_type, currency, is_full, IFNULL(notes, '-')) FROM "
                             "account_transactions ORDER BY id DESC LIMIT 1"),
            "withdraw|افغانی|1|-");
  // Reading a missing account gives 0.0, but a transaction for one is refused.
  EXPECT_FALSE(
      insert_account_transaction(db(), {9999, TransactionType::deposit, 1, "x", 1, 1, "2024-01-01", false, {}}));

  // add_account makes no per-currency row, and the getter answers 0.0 for the missing one.
  EXPECT_EQ(get_account_currency_balance(db(), account, afn), 0.0);
  // The first move starts from nothing and the second adds to it: 0 + 50 - 20.5 = 29.5. Setting
  // then replaces the figure with 7, and the row count of 1 shows that all three calls worked on
  // the same row.
  ASSERT_TRUE(move_account_currency_balance(db(), account, afn, 50));
  ASSERT_TRUE(move_account_currency_balance(db(), account, afn, -20.5));
  EXPECT_EQ(get_account_currency_balance(db(), account, afn), 29.5);
  ASSERT_TRUE(set_account_currency_balance(db(), account, afn, 7));
  EXPECT_EQ(count("account_currency_balances"), 1);
  EXPECT_EQ(currency_balance(account, afn), 7.0);

  // current_balance was stored as 70 by add_account. The refresh brings it to the computed 220,
  // and the per-currency 7 plays no part in it.
  ASSERT_TRUE(refresh_stored_balance(db(), account));
  EXPECT_EQ(stored_balance(account), 220.0);

  EXPECT_EQ(find_currency_id(db(), "دالر").value(), currency_id("دالر"));
  // An unknown name is a successful lookup holding no id, so callers must check the inner optional
  // as well as the result.
  EXPECT_EQ(find_currency_id(db(), "nothing").value(), std::nullopt);
}

// The next number is one above the highest stored number with a capital J, and J000001 when there
// is none. "X5", "X900" and "j000500" are passed over, so the third case goes from 2 to 3. Six
// digits are a minimum width: 999999 is followed by the seven digits of J1000000.
TEST_F(PostingTest, EntryNumbers) {
  EXPECT_EQ(next_entry_number(db()).value(), "J000001");
  struct Case {
    std::vector<std::string> stored;
    const char* next;
  } cases[] = {
      {{"J000009", "J000010", "X5"}, "J000011"},
      {{"J999999"}, "J1000000"},
      {{"X900", "j000500", "J000002"}, "J000003"},
  };
  for (const Case& c : cases) {
    // Each case needs an empty table: J999999 left from the second case would outrank J000002 in
    // the third.
    run("DELETE FROM journal_entries");
    for (const auto& number : c.stored)
      run("INSERT INTO journal_entries (entry_number, entry_date) VALUES (?, '2024-01-01')", db::params(number));
    EXPECT_EQ(next_entry_number(db()).value(), c.next) << c.stored.front();
  }
}

// A positive debit decides the line, otherwise a positive credit does, otherwise the line counts
// as 0. The base amount is the deciding figure times the rate, while the balance moves by the
// figure itself, up for a debit and down for a credit. So 30/10 at rate 3 stores 90 and moves +30,
// and 0/40 at 1.5 stores 60 and moves -40.
TEST_F(PostingTest, EachLineStoresItsBaseAmountAndMovesItsBalanceOnce) {
  const std::int64_t usd = currency_id("دالر");
  struct Case {
    double debit, credit, rate;
    double base_amount, balance_delta;
  } cases[] = {
      {100, 0, 2, 200, 100},
      {0, 40, 1.5, 60, -40},
      {30, 10, 3, 90, 30},
      {-5, 0, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.debit) + "/" + std::to_string(c.credit));
    const std::int64_t account = add_account("A", "Asset");
    // Starting from 10 tells adding from overwriting and shows a second application: a debit of
    // 100 must end at 110, not at 100 or 210.
    run("INSERT INTO account_currency_balances (account_id, currency_id, balance) VALUES (?, ?, 10)",
        db::params(account, usd));
    const JournalEntryLineRow line{account, usd, c.debit, c.credit, c.rate, "line"};
    auto id = post_journal_entry(db(), "2024-05-06", "desc", "manual", 42, std::vector{line});
    ASSERT_TRUE(id) << id.error();
    EXPECT_EQ(one<double>("SELECT base_amount FROM journal_entry_lines WHERE journal_entry_id = ?", db::params(*id)),
              c.base_amount);
    EXPECT_EQ(currency_balance(account, usd), 10 + c.balance_delta);
  }
  // The loop posted four entries into an empty table, so the last header carries the fourth
  // number.
  EXPECT_EQ(one<std::string>("SELECT CONCAT_WS('|', entry_number, entry_date, description, reference_type, "
                             "reference_id) FROM journal_entries ORDER BY id DESC LIMIT 1"),
            "J000004|2024-05-06|desc|manual|42");

  // A line on an account never seen creates its balance row, also with a delta of 0.
  const std::int64_t fresh = add_account("B");
  ASSERT_TRUE(
      post_journal_entry(db(), "2024-05-06", {}, {}, {}, std::vector{JournalEntryLineRow{fresh, usd, -5, 0, 1, {}}}));
  EXPECT_EQ(currency_balance(fresh, usd), 0.0);

  // No lines: a header only.
  auto bare = post_journal_entry(db(), "2024-05-07", {}, {}, {}, {});
  ASSERT_TRUE(bare);
  EXPECT_EQ(one<std::int64_t>("SELECT COUNT(*) FROM journal_entry_lines WHERE journal_entry_id = ?", db::params(*bare)),
            0);
}

// The prefix of the error tells which step failed: header, line or balance. The triggers stay in
// place once made, so the steps are refused from the last to the first. Refusing the header insert
// earlier would stop the balance case before it reached its own step.
TEST_F(PostingTest, FailuresNameTheirStep) {
  const std::int64_t usd = currency_id("دالر");
  const std::int64_t account = add_account("A");
  auto missing = post_journal_entry(
      db(), "2024-01-01", {}, {}, {},
      std::vector{JournalEntryLineRow{account, usd, 1, 0, 1, {}}, JournalEntryLineRow{9999, usd, 1, 0, 1, {}}});
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().starts_with("Failed to insert journal entry line: ")) << missing.error();

  refuse("INSERT", "account_currency_balances");
  auto balance =
      post_journal_entry(db(), "2024-01-01", {}, {}, {}, std::vector{JournalEntryLineRow{account, usd, 1, 0, 1, {}}});
  ASSERT_FALSE(balance);
  EXPECT_EQ(balance.error(), "Failed to update account currency balance: " + std::string(kRefused));

  refuse("INSERT", "journal_entries");
  // Without lines this call has no balance to write, so the trigger left from the previous case
  // cannot be the cause.
  auto header = post_journal_entry(db(), "2024-01-01", {}, {}, {}, {});
  ASSERT_FALSE(header);
  EXPECT_EQ(header.error(), "Failed to insert journal entry: " + std::string(kRefused));
}

}  // namespace
}  // namespace korvel::accounts
