// Deposits and withdrawals: the refusals that write nothing, and the effect on both
// per-currency balances, the stored balance and the journal for each counter-account case.
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "accounts/money_fixture.h"

namespace korvel::accounts {
namespace {

using nlohmann::json;

// Sends deposits and withdrawals through the commands and checks what they leave in the
// transaction, the account's stored balance, the per-currency balances and the journal. move()
// supplies the arguments a test does not care about and returns the raw result, so that successes
// and refusals go through the same helper. The first test crosses both commands with three kinds
// of counter account, the second follows one account through a chain of amounts, and the third
// compares snapshots around calls that must fail.
class DepositTest : public test::MoneyTest {
 protected:
  void SetUp() override {
    MoneyTest::SetUp();
    afn = currency_id("افغانی");
  }
  // The currency goes by name, and the default names the one whose id SetUp keeps in afn, so the
  // balances checked under afn are those that a default call moves.
  Result<std::string> move(std::string_view command, std::int64_t account, double amount, double rate = 1,
                           bool full = false, json notes = nullptr, std::string currency = "افغانی") {
    const json args = {{"accountId", account},
                       {"amount", amount},
                       {"currency", currency},
                       {"rate", rate},
                       {"transactionDate", "2024-03-01"},
                       {"isFull", full},
                       {"notes", notes}};
    return call(command, args.dump());
  }
  std::int64_t afn = 0;
};

TEST_F(DepositTest, EachAccountMovesOnceByItsOwnShare) {
  // The counter account is the other side of the journal entry: a separate account, the very
  // account being moved, or none because no account qualifies.
  enum class Counter { other, itself, none };
  struct Case {
    const char* command;
    Counter counter;
    // For "itself" both columns hold the same figure, as there is just one account. Its two roles
    // must neither cancel the move to 0 nor double it to 200.
    double account_delta, counter_delta;
  } cases[] = {
      {"deposit_account", Counter::other, 100, -100},    {"deposit_account", Counter::itself, 100, 100},
      {"deposit_account", Counter::none, 100, 0},        {"withdraw_account", Counter::other, -100, 100},
      {"withdraw_account", Counter::itself, -100, -100}, {"withdraw_account", Counter::none, -100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(static_cast<int>(c.counter)));
    // Lines go first because they refer to the entries and the accounts. With the entries gone the
    // numbering starts again, so J000001 is right in every round that posts.
    run("DELETE FROM journal_entry_lines");
    run("DELETE FROM journal_entries");
    run("DELETE FROM accounts");
    // A deposit takes an asset as its counter account and a withdrawal an expense. For "none" the
    // name stays and only the type changes, so the type alone has to rule the account out.
    const bool deposit = std::string(c.command) == "deposit_account";
    // A counter account of the kind the command looks for, or one it must not take.
    const std::int64_t counter = deposit ? add_account("Main Cash", c.counter == Counter::none ? "Liability" : "Asset")
                                         : add_account("Rent", c.counter == Counter::none ? "Asset" : "Expense");
    const std::int64_t account = c.counter == Counter::itself ? counter : add_account("Shop", "Asset", 500);
    // The counter account was added without an opening balance; it gets the 500 that Shop has, so
    // that one check of the stored balance fits all rounds.
    if (c.counter == Counter::itself)
      run("UPDATE accounts SET initial_balance = 500 WHERE id = ?", db::params(account));
    // 1000 differs from the opening 500, so a figure taken from the wrong balance shows up.
    run("INSERT INTO account_currency_balances (account_id, currency_id, balance) VALUES (?, ?, 1000)",
        db::params(account, afn));
    // When the account is its own counter account, the row inserted above already serves for both.
    if (account != counter)
      run("INSERT INTO account_currency_balances (account_id, currency_id, balance) VALUES (?, ?, 1000)",
          db::params(counter, afn));

    auto answer = move(c.command, account, 100, 1, false, "note");
    ASSERT_TRUE(answer) << answer.error();
    const json row = json::parse(*answer);
    EXPECT_EQ(row["transaction_type"], deposit ? "deposit" : "withdraw");
    EXPECT_EQ(row["total"], 100.0);
    EXPECT_EQ(currency_balance(account, afn), 1000 + c.account_delta);
    if (account != counter) {
      EXPECT_EQ(currency_balance(counter, afn), 1000 + c.counter_delta);
    }
    EXPECT_EQ(stored_balance(account), 500 + (deposit ? 100 : -100));
    // Without a counter account the transaction still goes through and moves the account, but
    // nothing is posted.
    EXPECT_EQ(count("journal_entries"), c.counter == Counter::none ? 0 : 1);
    EXPECT_EQ(count("journal_entry_lines"), c.counter == Counter::none ? 0 : 2);
    if (c.counter != Counter::none) {
      EXPECT_EQ(one<std::string>("SELECT CONCAT_WS('|', entry_number, entry_date, description, reference_type) "
                                 "FROM journal_entries"),
                std::string("J000001|2024-03-01|note|") + (deposit ? "account_deposit" : "account_withdraw"));
      // The entry names the kind of its source in reference_type but holds no id of the
      // transaction.
      EXPECT_EQ(one<std::int64_t>("SELECT COUNT(*) FROM journal_entries WHERE reference_id IS NULL"), 1);
    }
  }
}

TEST_F(DepositTest, AmountsRatesAndNotes) {
  // Both accounts are assets; the lines checked below show that Cash box is the one taken as the
  // counter account.
  const std::int64_t cash = add_account("Cash box", "Asset");
  const std::int64_t shop = add_account("Shop", "Asset", 50);

  // Lines carry the amount in the currency; base amounts and the total are amount × rate.
  const json in = json::parse(move("deposit_account", shop, 10, 3).value());
  EXPECT_EQ(in["amount"], 10.0);
  EXPECT_EQ(in["total"], 30.0);
  EXPECT_EQ(in["currency"], "افغانی");
  EXPECT_EQ(in["notes"], nullptr);
  // The deposit debits the shop and credits the cash box with 10 each, and the base amount is 10 ×
  // 3 = 30. IFNULL is needed because CONCAT_WS would silently drop a null description.
  EXPECT_EQ(one<std::string>("SELECT GROUP_CONCAT(CONCAT_WS('|', account_id, debit_amount, credit_amount, "
                             "base_amount, IFNULL(description, '-')) ORDER BY id) FROM journal_entry_lines"),
            std::to_string(shop) + "|10|0|30|-," + std::to_string(cash) + "|0|10|30|-");
  EXPECT_EQ(one<std::int64_t>("SELECT COUNT(*) FROM journal_entries WHERE description IS NULL"), 1);
  // 50 + 30: the stored balance moves by the total and not by the amount.
  EXPECT_EQ(stored_balance(shop), 80.0);

  // A whole-balance withdrawal takes the computed balance; at a rate above 1 its total would exceed it.
  EXPECT_EQ(move("withdraw_account", shop, 0, 2, true).error(), "Insufficient balance for withdrawal");
  const json out = json::parse(move("withdraw_account", shop, 0, 0.5, true).value());
  // The 0 that was sent is replaced by the balance of 80, and the total is 80 × 0.5 = 40.
  EXPECT_EQ(out["amount"], 80.0);
  EXPECT_EQ(out["total"], 40.0);
  EXPECT_EQ(out["is_full"], true);
  // The total is what leaves the stored balance, 80 - 40, so a whole withdrawal at a rate of 0.5
  // leaves half of it.
  EXPECT_EQ(stored_balance(shop), 40.0);

  // Exactly the balance passes; a cent more does not.
  EXPECT_EQ(move("withdraw_account", shop, 40.01).error(), "Insufficient balance for withdrawal");
  ASSERT_TRUE(move("withdraw_account", shop, 40));
  EXPECT_EQ(stored_balance(shop), 0.0);
  EXPECT_EQ(move("withdraw_account", shop, 0, 1, true).error(), "Account has no balance to withdraw");
}

TEST_F(DepositTest, RefusalsWriteNothing) {
  // Cash and Rent give both commands a counter account, so the calls at the end get as far as
  // posting.
  add_account("Cash", "Asset");
  add_account("Rent", "Expense");
  const std::int64_t shop = add_account("Shop", "Asset", 100);
  const std::string before = money_rows();
  struct Case {
    const char* command;
    double amount;
    bool full;
    const char* currency;
    // A call with two faults fixes the order of the checks: the deposit of 0 in an unknown
    // currency is refused for its amount.
    std::string error;
  } cases[] = {
      {"deposit_account", 50, true, "افغانی", "Full deposit is not supported"},
      {"deposit_account", 0, false, "nothing", "Deposit amount must be greater than 0"},
      {"deposit_account", -1, false, "افغانی", "Deposit amount must be greater than 0"},
      {"deposit_account", 5, false, "nothing", "Currency not found"},
      {"withdraw_account", 0, false, "افغانی", "Withdrawal amount must be greater than 0"},
      {"withdraw_account", 100.5, false, "افغانی", "Insufficient balance for withdrawal"},
      {"withdraw_account", 5, false, "nothing", "Currency not found"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(move(c.command, shop, c.amount, 1, c.full, nullptr, c.currency).error(), c.error) << c.command;
  }
  // For an unknown account a whole withdrawal finds no balance, while a deposit gets as far as the
  // insert and fails there.
  EXPECT_EQ(move("withdraw_account", 999, 0, 1, true).error(), "Account has no balance to withdraw");
  EXPECT_TRUE(move("deposit_account", 999, 5).error().starts_with("Failed to insert deposit transaction: "));
  EXPECT_EQ(money_rows(), before);

  // A posting that fails fails the whole command: no transaction, no balance moved.
  refuse("INSERT", "journal_entry_lines");
  // The lines need their entry to exist first, so the command has already written by the time this
  // insert fails, and all of that has to be undone.
  EXPECT_EQ(move("deposit_account", shop, 5).error(), "Failed to insert journal entry line: " + std::string(kRefused));
  EXPECT_EQ(move("withdraw_account", shop, 5).error(), "Failed to insert journal entry line: " + std::string(kRefused));
  EXPECT_EQ(money_rows(), before);
}

}  // namespace
}  // namespace korvel::accounts
