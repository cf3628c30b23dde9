// What the random runs found, each on its smallest case.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "commands/dispatch.h"
#include "ledger/books_fixture.h"
#include "ledger/invariants.h"

namespace korvel::ledger {
namespace {

constexpr const char* kDeposit =
    R"({"accountId":4,"amount":10,"currency":"افغانی","rate":1,"transactionDate":"2024-05-01","isFull":false,"notes":null})";

// Rewriting the lines of a deposit's entry moved the balances away from the deposit's
// transaction; such entries now stand as posted.
TEST(PostedEntries, AreNotRewrittenByTheJournalEditor) {
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  Books& books = **opened;
  ASSERT_TRUE(commands::dispatch_command(books.app(), "deposit_account", kDeposit).has_value());
  auto before = books.snapshot();
  auto edited = commands::dispatch_command(books.app(), "update_journal_entry",
                                           R"({"entryId":1,"newLines":[[1,1,3,0,1,null],[3,1,0,3,1,null]]})");
  ASSERT_FALSE(edited.has_value());
  EXPECT_EQ(edited.error(), "Only manual journal entries can be edited");
  EXPECT_EQ(books.snapshot(), before);
  EXPECT_EQ(check_books(books.checker()), Violations{});
}

// Two tills depositing into one account at once, their balance writes held back until
// both have read the balance: the server refuses one of them rather than lose either
// deposit. (Without a cash or bank account the deposit posts no entry, whose numbering
// would refuse the second till earlier.)
TEST(PostedEntries, TwoTillsDepositingAtOnceBothCount) {
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  Books& books = **opened;
  ASSERT_TRUE(books.checker().execute("UPDATE accounts SET account_type = 'Liability' WHERE id IN (1, 2)").has_value());
  auto second = books.another_till();
  ASSERT_TRUE(second.has_value()) << second.error();

  db::Database holder(books.options());
  ASSERT_TRUE(holder.open().has_value());
  std::optional<db::Transaction> hold;
  {
    auto begun = holder.begin();
    ASSERT_TRUE(begun.has_value()) << begun.error();
    hold.emplace(std::move(*begun));
  }
  ASSERT_TRUE(
      holder.execute("SELECT balance FROM account_currency_balances WHERE account_id = 4 FOR UPDATE").has_value());

  std::atomic<int> answered{0};
  std::string refusals[2];
  auto till = [&answered](commands::AppState& app, std::string& refusal) {
    auto done = commands::dispatch_command(app, "deposit_account", kDeposit);
    answered += done ? 1 : 0;
    if (!done) refusal = done.error();
  };
  std::thread a(till, std::ref(books.app()), std::ref(refusals[0]));
  std::thread b(till, std::ref(**second), std::ref(refusals[1]));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  hold.reset();  // rolls back, letting both tills write
  a.join();
  b.join();
  EXPECT_GE(answered.load(), 1) << refusals[0] << refusals[1];
  EXPECT_EQ(check_books(books.checker()), Violations{}) << answered.load() << " deposits answered";
}

}  // namespace
}  // namespace korvel::ledger
