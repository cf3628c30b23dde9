// Three tills, each an app with a connection of its own, racing on one account and one
// batch: sales from the batch, payments into and out of the account, deposits and
// withdrawals, purchases drawing batch numbers. A refusal other than the app's own
// business refusals (stock, balance, arguments) fails the run; so does a balance below
// what the debits allowed. KORVEL_TILLS_STEPS sets each till's number of calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include <nlohmann/json.hpp>

#include "commands/dispatch.h"
#include "ledger/books_fixture.h"
#include "ledger/invariants.h"
#include "ledger/tills.h"

namespace korvel::ledger {
namespace {

using nlohmann::json;

constexpr int kTills = 3;
constexpr std::int64_t kAccount = 4;  // "Shop Till"
constexpr std::int64_t kBatch = 1;    // 10 × 12 of green tea

// The refusals a shop expects when tills compete for the same money and stock.
constexpr std::string_view kBusiness[] = {"Insufficient", "no balance to withdraw", "must be greater than 0",
                                          "must not be negative"};

using Call = std::pair<std::string, json>;

// Draws one call for a till, the command's name with its arguments. Of the seven picks sales take
// two, so about 2 in 7 calls sell and each other command gets about 1 in 7. The values come from
// `rng` alone, so a seed fixes the whole list of calls a till makes.
Call draw(std::mt19937_64& rng) {
  const auto pick = rng() % 7;
  // Whole amounts from 5 to 44. Deposits take half of that (2.5 to 22) and sale payments a quarter
  // (1.25 to 11), so money tends to leave the account faster than it comes in and the balance gets
  // tested near zero.
  const double amount = 5 + static_cast<double>(rng() % 40);
  switch (pick) {
    case 0:
    case 1:
      return {"create_sale",
              {{"customerId", 1},
               {"date", "2024-06-01"},
               {"notes", nullptr},
               {"currencyId", 1},
               {"exchangeRate", 1},
               {"paidAmount", rng() % 2 ? 0.0 : 5.0},
               {"additionalCosts", json::array()},
               {"items", json::array({{1, 1, 10, 1 + rng() % 3, kBatch, "retail", nullptr, 0}})},
               {"serviceItems", json::array()},
               {"orderDiscountType", nullptr},
               {"orderDiscountValue", 0}}};
    case 2:
      return {"withdraw_account",
              {{"accountId", kAccount},
               {"amount", amount},
               {"currency", "افغانی"},
               {"rate", 1},
               {"transactionDate", "2024-06-01"},
               {"isFull", false},
               {"notes", nullptr}}};
    case 3:
      return {"deposit_account",
              {{"accountId", kAccount},
               {"amount", amount / 2},
               {"currency", "افغانی"},
               {"rate", 1},
               {"transactionDate", "2024-06-01"},
               {"isFull", false},
               {"notes", nullptr}}};
    case 4:
      return {"create_purchase_payment",
              {{"purchaseId", 1},
               {"accountId", kAccount},
               {"amount", amount},
               {"currency", "افغانی"},
               {"rate", 1},
               {"date", "2024-06-01"},
               {"notes", nullptr}}};
    case 5:
      return {"create_sale_payment",
              {{"saleId", 1},
               {"accountId", kAccount},
               {"currencyId", 1},
               {"exchangeRate", 1},
               {"amount", amount / 4},
               {"date", "2024-06-01"}}};
    default:
      return {"create_purchase",
              {{"supplierId", 1},
               {"date", "2024-06-01"},
               {"notes", nullptr},
               {"currencyId", 1},
               {"additionalCosts", json::array()},
               {"items", json::array({{2, 1, 3, 5, nullptr, nullptr, nullptr, nullptr, nullptr}})}}};
  }
}

// Reads the first row's single column. No rows reads as 0.0, the same as a stored zero, while a
// failed query comes back as the error.
Result<double> one_double(db::Database& db, const std::string& sql) {
  KORVEL_TRY(auto rows, db.query(sql, {}, db::single<double>()));
  return rows.empty() ? 0.0 : rows.front();
}

// The tills run to their end before anything is checked: on_every_till joins its threads, so the
// queries below see finished books. With the default steps that is 3 × 150 = 450 calls.
TEST(Tills, RacingOnOneAccountAndOneBatchRefuseOnlyForBusinessReasons) {
  const char* text = std::getenv("KORVEL_TILLS_STEPS");
  // Unset or empty means 150 steps. Text that does not begin with a number becomes 0 through atoi,
  // and the tills then make no calls.
  const int steps = text != nullptr && *text != '\0' ? std::atoi(text) : 150;
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  // `opened` keeps owning the books. It is declared before the tills, so they are destroyed first.
  Books& books = **opened;
  // A first sale for the payments to go to.
  ASSERT_TRUE(
      books.checker().execute("INSERT INTO sales (id, customer_id, date, currency_id) VALUES (1, 1, "
                              "'2024-06-01', 1)"));
  auto tills = open_tills(books, kTills);
  ASSERT_TRUE(tills.has_value()) << tills.error();

  Tally tally;
  on_every_till(*tills, [&](std::size_t i, commands::AppState& app) {
    // Each till has a generator and a seed of its own, so the tills make different calls, yet the
    // same ones on every run. Only the way they interleave varies.
    std::mt19937_64 rng(20261219 + i);
    for (int step = 0; step < steps; ++step) {
      auto [command, args] = draw(rng);
      // The command has been answered before note() takes the tally's lock, so the tally does not
      // make the tills take turns.
      tally.note(command, commands::dispatch_command(app, command, args.dump()), kBusiness);
    }
  });
  // Printed ahead of the expectations, so the counts and refusal texts are there to read when one
  // of them fails.
  tally.print("three tills on one account and one batch:");
  EXPECT_EQ(tally.others(), 0) << "refusals that were no business refusals";

  auto violations = check_books(books.checker());
  EXPECT_EQ(violations, Violations{});
  // Account 4 is kAccount, the one that the drawn withdrawals, deposits and payments name.
  auto balance = one_double(books.checker(), "SELECT current_balance FROM accounts WHERE id = 4");
  ASSERT_TRUE(balance.has_value()) << balance.error();
  // The small margin leaves room for rounding in floating-point sums; a real overdraft is far
  // larger.
  EXPECT_GE(*balance, -1e-9);
  // Rows less distinct numbers: 1, 2, 2 gives 3 - 2 = 1. COUNT(DISTINCT) leaves out NULL, so a
  // purchase without a number counts against the run too. The cast yields the double that
  // one_double reads.
  auto numbers = one_double(books.checker(),
                            "SELECT CAST(COUNT(*) - COUNT(DISTINCT batch_number) AS DOUBLE) "
                            "FROM purchases");
  ASSERT_TRUE(numbers.has_value()) << numbers.error();
  EXPECT_EQ(*numbers, 0) << "a batch number drawn twice";
}

// The overdraft the tills once made: four withdrawals of 30 from 100 at one moment.
TEST(Tills, WithdrawalsAtOneMomentNeverOverdraw) {
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  Books& books = **opened;
  auto tills = open_tills(books, 4);
  ASSERT_TRUE(tills.has_value()) << tills.error();
  // Built once, then only read by the four threads.
  const std::string withdrawal =
      json{{"accountId", kAccount},           {"amount", 30},    {"currency", "افغانی"}, {"rate", 1},
           {"transactionDate", "2024-06-01"}, {"isFull", false}, {"notes", nullptr}}
          .dump();
  // Whether the calls truly overlap is up to the scheduler, so the race is run five times on the
  // same connections. Both the account's balance and its per-currency balance go back to 100 each
  // time.
  for (int round = 0; round < 5; ++round) {
    // The till account holds 100 again, with no transactions behind it.
    for (const char* sql :
         {"DELETE FROM journal_entry_lines", "DELETE FROM journal_entries", "DELETE FROM account_transactions",
          "UPDATE accounts SET initial_balance = 100, current_balance = 100 WHERE id = 4",
          "UPDATE account_currency_balances SET balance = 100 WHERE account_id = 4"})
      ASSERT_TRUE(books.checker().execute(sql)) << sql;
    // A new tally each round, so the counts below are for this round's four calls alone.
    Tally tally;
    on_every_till(*tills, [&](std::size_t, commands::AppState& app) {
      tally.note("withdraw_account", commands::dispatch_command(app, "withdraw_account", withdrawal), kBusiness);
    });
    // Three withdrawals of 30 fit into 100 and leave 10, so the fourth must be refused, whichever
    // till it comes from.
    EXPECT_EQ(tally.answered["withdraw_account"], 3) << "round " << round;
    EXPECT_EQ(tally.business["withdraw_account"], 1) << "round " << round;
    auto balance = one_double(books.checker(), "SELECT current_balance FROM accounts WHERE id = 4");
    ASSERT_TRUE(balance.has_value()) << balance.error();
    // Catches a lost update that the counts would miss: if two tills both read 100 and both wrote
    // 70, three could be answered and still leave more than 10.
    EXPECT_DOUBLE_EQ(*balance, 10) << "round " << round;
  }
}

}  // namespace
}  // namespace korvel::ledger
