// A payment finds its counter accounts by a plain read and looks again once it holds its
// locks. A counter it finds only then, below an id it already holds, must not be locked
// out of order: a till that holds that counter and waits for one of the payment's
// accounts would meet it in a deadlock. The tills are held at each step by locks of the
// test's own, so that they meet exactly there on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "commands/dispatch.h"
#include "ledger/books_fixture.h"
#include "ledger/deadlocks.h"
#include "ledger/invariants.h"
#include "ledger/tills.h"

namespace korvel::ledger {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class CounterLockOrder : public TillsOverBooks<3> {
 protected:
  // How many transactions on the books' database wait for a lock on the index entry `key`
  // of `table` (an id, or "6, 1" for a key of two columns).
  std::int64_t waiting_for(const std::string& table, const std::string& key) {
    // Two reads: the server answers nothing when the two tables are joined in one.
    auto& db = books_->checker();
    auto requested = db.query(
        "SELECT trx_requested_lock_id FROM information_schema.INNODB_TRX WHERE trx_state = "
        "'LOCK WAIT'",
        {}, db::single<std::string>());
    auto locks = db.query("SELECT lock_id FROM information_schema.INNODB_LOCKS WHERE lock_table = ? AND lock_data = ?",
                          db::params("`" + database() + "`.`" + table + "`", key), db::single<std::string>());
    if (!requested || !locks) return -1;
    return std::ranges::count_if(*requested, [&](const std::string& id) { return std::ranges::count(*locks, id) > 0; });
  }
  // Waits up to ten seconds until `count` transactions wait for that entry. The server
  // makes its lists of transactions and locks anew only when they were not read for a
  // tenth of a second: a closer look would read the same lists for ever.
  bool await_waiting(const std::string& table, const std::string& key, std::int64_t count) {
    for (int i = 0; i < 60; ++i) {
      std::this_thread::sleep_for(150ms);
      if (waiting_for(table, key) == count) return true;
    }
    return false;
  }
  std::string database() const { return *books_->options().database; }

  Result<std::int64_t> account(const std::string& name) {
    return insert_row(books_->checker(),
                      "INSERT INTO accounts (name, currency_id, account_type) VALUES ('" + name + "', 1, 'Asset')");
  }
};

TEST_F(CounterLockOrder, ACounterFoundOnTheSecondLookBelowAHeldIdStartsThePaymentAgainInsteadOfDeadlocking) {
  auto& db = books_->checker();
  // The shop's own cash and receivable accounts stop counting: the ones below are the only counters.
  ASSERT_TRUE(db.execute("UPDATE accounts SET account_type = 'Held' WHERE id IN (1, 2, 3)").has_value());
  auto first_receivable = account("First Receivable");
  auto second_receivable = account("Second Receivable");
  auto cash = account("Spare Cash");
  auto drawer = account("Order Drawer");
  for (const auto* made : {&first_receivable, &second_receivable, &cash, &drawer})
    ASSERT_TRUE(made->has_value()) << made->error();
  const std::int64_t r1 = *first_receivable, r2 = *second_receivable, c = *cash, a = *drawer;
  ASSERT_TRUE(r1 < r2 && r2 < c && c < a);
  ASSERT_TRUE(db.execute("INSERT INTO account_currency_balances (account_id, currency_id, balance) VALUES (?, 1, 0)",
                         db::params(r1))
                  .has_value());
  auto sale = insert_row(
      db, "INSERT INTO sales (customer_id, date, currency_id, total_amount) VALUES (1, '2024-06-01', 1, 1000)");
  ASSERT_TRUE(sale.has_value()) << sale.error();

  Result<std::string> deleted = fail("not run"), paid = fail("not run"), posted = fail("not run");
  // Declared before the holds: should a check fail, the holds end first and the tills run out.
  std::jthread deleting, paying, entering;
  // Two holds of the test's own: the first receivable's balance row, and the drawer.
  db::Database balance_hold(books_->options()), drawer_hold(books_->options());
  ASSERT_TRUE(balance_hold.open().has_value());
  ASSERT_TRUE(drawer_hold.open().has_value());
  auto balance_scope = balance_hold.begin();
  auto drawer_scope = drawer_hold.begin();
  ASSERT_TRUE(balance_scope.has_value() && drawer_scope.has_value());
  ASSERT_TRUE(balance_hold
                  .query("SELECT id FROM account_currency_balances WHERE account_id = ? FOR UPDATE", db::params(r1),
                         db::single<std::int64_t>())
                  .has_value());
  ASSERT_TRUE(
      drawer_hold.query("SELECT id FROM accounts WHERE id = ? FOR UPDATE", db::params(a), db::single<std::int64_t>())
          .has_value());
  const std::int64_t deadlocks_before = deadlocks_so_far(db);

  // The delete holds the first receivable and waits for its balance row.
  deleting = std::jthread([&] {
    deleted = commands::dispatch_command(*tills_[0], "delete_account", json{{"id", r1}}.dump());
  });
  ASSERT_TRUE(await_waiting("account_currency_balances", std::to_string(r1) + ", 1", 1))
      << "the delete never waited for the balance row";
  // The payment into the drawer finds the first receivable and waits for it.
  const json payment{{"saleId", *sale},   {"accountId", a}, {"currencyId", 1},
                     {"exchangeRate", 1}, {"amount", 5},    {"date", "2024-06-01"}};
  paying = std::jthread([&] { paid = commands::dispatch_command(*tills_[1], "create_sale_payment", payment.dump()); });
  ASSERT_TRUE(await_waiting("accounts", std::to_string(r1), 1)) << "the payment never waited for the first receivable";

  // The delete goes through; the payment takes the cash account and waits for the drawer.
  ASSERT_TRUE(balance_scope->commit().has_value());
  deleting.join();
  ASSERT_TRUE(deleted.has_value()) << deleted.error();
  ASSERT_TRUE(await_waiting("accounts", std::to_string(a), 1)) << "the payment never waited for the drawer";

  // A journal entry takes the second receivable and waits for the cash account the payment holds.
  const json entry{{"entryDate", "2024-06-01"},
                   {"description", "moved"},
                   {"referenceType", "manual"},
                   {"referenceId", nullptr},
                   {"lines", json::array({{r2, 1, 7, 0, 1, "debit"}, {c, 1, 0, 7, 1, "credit"}})}};
  entering =
      std::jthread([&] { posted = commands::dispatch_command(*tills_[2], "create_journal_entry", entry.dump()); });
  ASSERT_TRUE(await_waiting("accounts", std::to_string(c), 1)) << "the journal entry never waited for the cash account";

  // The drawer is free: the payment looks again and finds the second receivable.
  ASSERT_TRUE(drawer_scope->commit().has_value());
  paying.join();
  entering.join();

  EXPECT_FALSE(deadlocked_here(db, deadlocks_before, database())) << "the server broke a deadlock";
  ASSERT_TRUE(paid.has_value()) << paid.error();
  ASSERT_TRUE(posted.has_value()) << posted.error();
  auto lines = db.query(
      "SELECT COUNT(*) FROM journal_entry_lines l JOIN journal_entries e ON e.id = l.journal_entry_id "
      "WHERE e.reference_type = 'sale_payment' AND l.account_id IN (?, ?)",
      db::params(r2, c), db::single<std::int64_t>());
  ASSERT_TRUE(lines.has_value()) << lines.error();
  EXPECT_EQ(lines->front(), 2) << "the payment's entry posts between the cash account and the second receivable";
  EXPECT_EQ(check_books(db), Violations{});
}

}  // namespace
}  // namespace korvel::ledger
