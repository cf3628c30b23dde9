// A deposit finds rows by what they are, then writes rows that refer to them: the account
// it posts against (the counter account, the first cash or bank asset) and its currency,
// by name. A till that deletes that row at the same moment must not leave the deposit
// writing a line, a balance or a transaction on a row that is gone: either the deposit
// refers to it and the delete is refused by the key, or the row goes first and the
// deposit answers as it would without it. KORVEL_COA_TRIALS sets the number of trials.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/dispatch.h"
#include "ledger/books_fixture.h"
#include "ledger/invariants.h"
#include "ledger/tills.h"

namespace korvel::ledger {
namespace {

using nlohmann::json;

// The key's refusal to delete a row that another row names: the delete's answer then.
constexpr std::string_view kUsed[] = {"Cannot delete or update a parent row"};

struct DeleteCase {
  const char* title;
  const char* command;               // deletes the row `insert` wrote
  const char* insert;                // a row no other row names yet, given the trial's name
  const char* retire;                // keeps an account that stayed out of the next trial, by its id; none
  bool own_currency;                 // the deposit is in the trial's new currency, not the shop's own
  std::string_view deposit_refusal;  // the deposit's answer when the row went first; none
};

Result<std::int64_t> insert_row(db::Database& db, const char* sql, const std::string& name) {
  KORVEL_CHECK(db.execute(sql, db::params(name)));
  KORVEL_TRY(auto ids, db.query("SELECT LAST_INSERT_ID()", {}, db::single<std::int64_t>()));
  return ids.front();
}

TEST(DepositRaces, ADepositMeetingTheDeleteOfARowItRefersToWritesNothingOnARowThatIsGone) {
  const DeleteCase cases[] = {
      {"deleting the counter account while a till deposits",
       "delete_account",
       "INSERT INTO accounts (name, currency_id, account_type) VALUES (?, 1, 'Asset')",
       "UPDATE accounts SET account_type = 'Held' WHERE id = ?",
       false,
       {}},
      {"deleting the currency while a till deposits in it", "delete_currency",
       "INSERT INTO currencies (name, base, rate) VALUES (?, 0, 2)", nullptr, true, "Currency not found"},
  };
  const char* text = std::getenv("KORVEL_COA_TRIALS");
  const int trials = text != nullptr && *text != '\0' ? std::atoi(text) : 30;
  for (const auto& c : cases) {
    auto opened = Books::open();
    ASSERT_TRUE(opened.has_value()) << opened.error();
    Books& books = **opened;
    auto tills = open_tills(books, 2);
    ASSERT_TRUE(tills.has_value()) << tills.error();
    auto& db = books.checker();
    // The shop's own cash and bank accounts stop being counters: a trial's new one is
    // the only account a deposit can post against.
    ASSERT_TRUE(db.execute("UPDATE accounts SET account_type = 'Held' WHERE id IN (1, 2)").has_value());

    Tally tally;
    for (int t = 0; t < trials; ++t) {
      const std::string name = "Spare Cash " + std::to_string(t);
      auto row = insert_row(db, c.insert, name);
      ASSERT_TRUE(row.has_value()) << row.error();
      on_every_till(*tills, [&](std::size_t i, commands::AppState& app) {
        if (i == 0) {
          // Trial by trial the delete starts a little later, so that it meets each step of the deposit.
          for (int k = 0; k < t % 10; ++k) (void)commands::dispatch_command(app, "get_currencies", "{}");
          tally.note(c.command, commands::dispatch_command(app, c.command, json{{"id", *row}}.dump()), kUsed);
          return;
        }
        const json deposit{{"accountId", 4},
                           {"amount", 5},
                           {"currency", c.own_currency ? name : std::string("افغانی")},
                           {"rate", 1},
                           {"isFull", false},
                           {"notes", nullptr},
                           {"transactionDate", "2024-06-01"}};
        std::string_view refusals[] = {c.deposit_refusal};
        tally.note("deposit_account", commands::dispatch_command(app, "deposit_account", deposit.dump()),
                   c.deposit_refusal.empty() ? std::span<const std::string_view>{} : refusals);
      });
      if (c.retire != nullptr) {
        ASSERT_TRUE(db.execute(c.retire, db::params(*row)).has_value());
      }
    }
    tally.print(c.title);
    EXPECT_EQ(tally.others(), 0) << c.title << ": refusals that were no business refusals";
    EXPECT_EQ(check_books(db), Violations{}) << c.title;
  }
}

}  // namespace
}  // namespace korvel::ledger
