// What the random runs found, each on its smallest case.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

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

// One till's journal entry has moved an account's balance and is still open when a second
// till's expense on that account reads the balance: read without a lock, the expense
// wrote its figure over the entry's once the entry committed, and the entry's 100 was
// lost (50 + 100 − 10 stood at 40). A trigger holds the entry open on its second line, so that the expense reads in
// between.
TEST(PostedEntries, ABalanceReadWhileAnotherTillMovesItWaitsForIt) {
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  Books& books = **opened;
  for (const char* sql : {"UPDATE accounts SET initial_balance = 50, current_balance = 50 WHERE id = 5",
                          "UPDATE account_currency_balances SET balance = 50 WHERE account_id = 5"})
    ASSERT_TRUE(books.checker().execute(sql).has_value()) << sql;
  ASSERT_TRUE(books.checker()
                  .execute("CREATE TRIGGER ledger_slow_line BEFORE INSERT ON journal_entry_lines FOR EACH ROW "
                           "BEGIN IF NEW.account_id = 3 THEN SET @slept = SLEEP(1); END IF; END")
                  .has_value());
  auto second = books.another_till();
  ASSERT_TRUE(second.has_value()) << second.error();

  std::string refusals[2];
  auto call = [](commands::AppState& app, const char* command, const char* args, std::string& refusal) {
    auto done = commands::dispatch_command(app, command, args);
    if (!done) refusal = done.error();
  };
  std::thread entry(call, std::ref(books.app()), "create_journal_entry",
                    R"({"entryDate":"2024-05-01","description":"stock count","referenceType":"manual",)"
                    R"("referenceId":null,"lines":[[5,1,100,0,1,null],[3,1,0,100,1,null]]})",
                    std::ref(refusals[0]));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::thread expense(call, std::ref(**second), "create_expense",
                      R"({"expenseTypeId":1,"accountId":5,"amount":10,"currency":"افغانی","rate":1,"total":10,)"
                      R"("date":"2024-05-01","billNo":null,"description":"power"})",
                      std::ref(refusals[1]));
  entry.join();
  expense.join();
  ASSERT_TRUE(books.checker().execute("DROP TRIGGER ledger_slow_line").has_value());
  EXPECT_EQ(refusals[0] + refusals[1], "");
  auto balance =
      books.checker().query("SELECT balance FROM account_currency_balances WHERE account_id = 5 AND currency_id = 1",
                            {}, db::single<double>());
  ASSERT_TRUE(balance.has_value()) << balance.error();
  EXPECT_EQ(*balance, std::vector<double>{140});
  EXPECT_EQ(check_books(books.checker()), Violations{});
}

// Two tills deleting one expense at once: the second read the expense and its payment
// while the first was deleting them, and gave the amount back a second time once the
// first committed (5000 − 100 + 100 + 100). A trigger holds the first deletion open.
TEST(PostedEntries, AnExpenseDeletedByTwoTillsAtOnceGivesItsAmountBackOnce) {
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  Books& books = **opened;
  auto created = commands::dispatch_command(
      books.app(), "create_expense",
      R"({"expenseTypeId":1,"accountId":1,"amount":100,"currency":"افغانی","rate":1,"total":100,)"
      R"("date":"2024-05-01","billNo":null,"description":"rent"})");
  ASSERT_TRUE(created.has_value()) << created.error();
  ASSERT_TRUE(books.checker()
                  .execute("CREATE TRIGGER ledger_slow_delete BEFORE DELETE ON expenses FOR EACH ROW "
                           "SET @slept = SLEEP(1)")
                  .has_value());
  auto second = books.another_till();
  ASSERT_TRUE(second.has_value()) << second.error();

  std::string refusals[2];
  auto remove = [](commands::AppState& app, std::string& refusal) {
    auto done = commands::dispatch_command(app, "delete_expense", R"({"id":1})");
    if (!done) refusal = done.error();
  };
  std::thread a(remove, std::ref(books.app()), std::ref(refusals[0]));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::thread b(remove, std::ref(**second), std::ref(refusals[1]));
  a.join();
  b.join();
  ASSERT_TRUE(books.checker().execute("DROP TRIGGER ledger_slow_delete").has_value());
  EXPECT_EQ(refusals[0] + refusals[1], "");
  auto balance =
      books.checker().query("SELECT balance FROM account_currency_balances WHERE account_id = 1 AND currency_id = 1",
                            {}, db::single<double>());
  ASSERT_TRUE(balance.has_value()) << balance.error();
  EXPECT_EQ(*balance, std::vector<double>{5000});
  EXPECT_EQ(check_books(books.checker()), Violations{});
}

// A payment of −5 into the cash account stood as a deposit of −5 (the stored balance fell
// by 5) while its posting's negative debit moved no per-currency balance; it is refused.
TEST(PostedEntries, ANegativeSalePaymentIsRefused) {
  auto opened = Books::open();
  ASSERT_TRUE(opened.has_value()) << opened.error();
  Books& books = **opened;
  auto sale = commands::dispatch_command(
      books.app(), "create_sale",
      R"({"customerId":1,"date":"2024-05-02","notes":null,"currencyId":1,"exchangeRate":1,"paidAmount":0,)"
      R"("additionalCosts":[],"items":[[2,1,5,10,2,"retail",null,0]],"serviceItems":[],)"
      R"("orderDiscountType":null,"orderDiscountValue":0})");
  ASSERT_TRUE(sale.has_value()) << sale.error();
  auto before = books.snapshot();
  auto paid = commands::dispatch_command(
      books.app(), "create_sale_payment",
      R"({"saleId":1,"accountId":1,"currencyId":1,"exchangeRate":1,"amount":-5,"date":"2024-05-02"})");
  ASSERT_FALSE(paid.has_value()) << *paid;
  EXPECT_EQ(paid.error(), "Payment amount must not be negative");
  EXPECT_EQ(books.snapshot(), before);
  EXPECT_EQ(check_books(books.checker()), Violations{});
}

}  // namespace
}  // namespace korvel::ledger
