// A sale payment finds the accounts its entry posts between (the first cash or bank asset
// and the first receivable) by what they are, then writes lines that name them. A till
// that deletes the receivable account at the same moment must not leave the payment
// naming a row that is gone: either the payment's entry refers to the account and the
// delete is refused by the key, or the account goes first and the payment posts as it
// would without it. KORVEL_COA_TRIALS sets the number of trials.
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

int trials() {
  const char* text = std::getenv("KORVEL_COA_TRIALS");
  return text != nullptr && *text != '\0' ? std::atoi(text) : 30;
}

// One till deletes the receivable account while two record a payment of one sale.
class SalePaymentRaces : public TillsOverBooks<3> {};

TEST_F(SalePaymentRaces, APaymentMeetingTheDeleteOfItsReceivableAccountPostsOnNoAccountThatIsGone) {
  auto& db = books_->checker();
  // The shop's own receivable stops being one: a trial's new account is the only
  // receivable a payment can post against.
  ASSERT_TRUE(db.execute("UPDATE accounts SET account_type = 'Held' WHERE id = 3").has_value());
  auto sale = insert_row(
      db, "INSERT INTO sales (customer_id, date, currency_id, total_amount) VALUES (1, '2024-06-01', 1, 1000)");
  ASSERT_TRUE(sale.has_value()) << sale.error();

  Tally tally;
  int entries = 0, faulty = 0, unsettled = 0;
  const int n = trials();
  for (int t = 0; t < n; ++t) {
    auto receivable =
        insert_row(db, "INSERT INTO accounts (name, currency_id, account_type) VALUES ('Spare Receivable " +
                           std::to_string(t) + "', 1, 'Asset')");
    ASSERT_TRUE(receivable.has_value()) << receivable.error();
    const int others_before = tally.others();
    bool deleted = false;
    on_every_till(tills_, [&](std::size_t i, commands::AppState& app) {
      if (i == 0) {
        // Trial by trial the delete starts a little later, so that it meets each step of the payments.
        for (int k = 0; k < t % 10; ++k) (void)commands::dispatch_command(app, "get_currencies", "{}");
        auto answer = commands::dispatch_command(app, "delete_account", json{{"id", *receivable}}.dump());
        deleted = answer.has_value();
        tally.note("delete_account", answer, kUsed);
        return;
      }
      // One payment into a drawer of its own, one into no account.
      const json payment{{"saleId", *sale}, {"accountId", i == 1 ? json(4) : json(nullptr)},
                         {"currencyId", 1}, {"exchangeRate", 1},
                         {"amount", 5},     {"date", "2024-06-01"}};
      tally.note("create_sale_payment", commands::dispatch_command(app, "create_sale_payment", payment.dump()), {});
    });
    if (tally.others() > others_before) ++faulty;
    // An account the delete left stays out of the next trial.
    ASSERT_TRUE(
        db.execute("UPDATE accounts SET account_type = 'Held' WHERE id = ?", db::params(*receivable)).has_value());
    auto posted = db.query("SELECT COUNT(*) FROM journal_entry_lines WHERE account_id = ?", db::params(*receivable),
                           db::single<std::int64_t>());
    ASSERT_TRUE(posted.has_value()) << posted.error();
    entries += static_cast<int>(posted->front());
    // Exactly one side stands: the account went and nothing posts on it, or the payments
    // posted on it and the key refused the delete.
    if (deleted == (posted->front() > 0)) ++unsettled;
  }
  tally.print("deleting the receivable account while two tills record a payment of one sale:");
  std::printf("  trials with a refusal that was no business refusal: %d of %d\n", faulty, n);
  std::printf("  payments posted against a trial's receivable: %d of %d\n", entries, 2 * n);
  EXPECT_EQ(tally.answered["create_sale_payment"], 2 * n);
  EXPECT_EQ(tally.others(), 0) << "refusals that were no business refusals";
  EXPECT_EQ(unsettled, 0) << "trials where the delete stood beside entries on the account, or fell without any";
  EXPECT_EQ(check_books(db), Violations{});
}

}  // namespace
}  // namespace korvel::ledger
