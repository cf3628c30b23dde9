// A deposit finds the account it posts against (the counter account, the first cash or
// bank asset) and locks it; a till that deletes that account at the same moment must not
// leave the deposit posting a line on an account that is gone. Either the deposit posts
// against it and the delete is refused by the journal line, or the account goes and the
// deposit stands without one. KORVEL_COA_TRIALS sets the number of trials.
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

// The key's refusal to delete an account that a journal line names: its delete's answer then.
constexpr std::string_view kUsed[] = {"Cannot delete or update a parent row"};

TEST(CounterAccountRace, ADepositMeetingTheDeleteOfItsCounterAccountPostsOnNoAccountThatIsGone) {
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  Books& books = **opened;
  auto tills = open_tills(books, 2);
  ASSERT_TRUE(tills.has_value()) << tills.error();
  auto& db = books.checker();
  // The shop's own cash and bank accounts stop being counters: each trial's new one is
  // the only account a deposit can post against.
  ASSERT_TRUE(db.execute("UPDATE accounts SET account_type = 'Held' WHERE id IN (1, 2)").has_value());

  const char* text = std::getenv("KORVEL_COA_TRIALS");
  const int trials = text != nullptr && *text != '\0' ? std::atoi(text) : 30;
  Tally tally;
  for (int t = 0; t < trials; ++t) {
    ASSERT_TRUE(db.execute("INSERT INTO accounts (name, currency_id, account_type) VALUES ('Spare Cash', 1, 'Asset')")
                    .has_value());
    auto ids = db.query("SELECT LAST_INSERT_ID()", {}, db::single<std::int64_t>());
    ASSERT_TRUE(ids.has_value()) << ids.error();
    const std::int64_t spare = ids->front();
    on_every_till(*tills, [&](std::size_t i, commands::AppState& app) {
      if (i == 0) {
        tally.note("delete_account", commands::dispatch_command(app, "delete_account", json{{"id", spare}}.dump()),
                   kUsed);
        return;
      }
      const json deposit{{"accountId", 4},  {"amount", 5},      {"currency", "افغانی"},           {"rate", 1},
                         {"isFull", false}, {"notes", nullptr}, {"transactionDate", "2024-06-01"}};
      tally.note("deposit_account", commands::dispatch_command(app, "deposit_account", deposit.dump()), {});
    });
    // A spare that stayed is no counter for the next trial.
    ASSERT_TRUE(db.execute("UPDATE accounts SET account_type = 'Held' WHERE id = ?", db::params(spare)).has_value());
  }
  tally.print("deleting the counter account while a till deposits:");
  EXPECT_EQ(tally.answered["deposit_account"], trials);
  EXPECT_EQ(tally.others(), 0) << "refusals that were no business refusals";
  EXPECT_EQ(check_books(db), Violations{});
}

}  // namespace
}  // namespace korvel::ledger
