// Expenses paid from accounts: after any sequence of creates, updates and deletes the
// accounts' figures match the expenses that remain; the list, and expense types.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "accounts/money_fixture.h"

namespace korvel::accounts {
namespace {

using nlohmann::json;

// Plays short scripts of expense commands against two accounts and checks after each one that the
// balances agree with the expenses that remain. A Case holds its Steps and the expected balances;
// apply() turns a Step into a call with the arguments from values() and remembers the id of the
// last expense created, on which later updates and removals act. expect_figures_match_expenses()
// works the same figures out again from the tables. The remaining tests cover the payment row, the
// paged list and the expense types.
enum class Op { create, update, update_missing, remove };

// The defaults describe a step that succeeds. A filled error means the step must be refused with a
// text that starts with it.
struct Step {
  Op op;
  char account;  // 'A', 'B' or 0 for none
  double amount = 0;
  const char* currency = "دالر";
  bool known_type = true;
  std::string error = {};
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  double a, b;  // the per-currency balances afterwards
};

class ExpensesTest : public test::MoneyTest {
 protected:
  // The base SetUp runs first because everything after it needs the database. The per-currency
  // balances start at the same 100 and 50 as the initial balances.
  void SetUp() override {
    MoneyTest::SetUp();
    usd = currency_id("دالر");
    type = json::parse(ok("create_expense_type", R"({"name":"کرایه"})"))["id"];
    a = add_account("A", "Asset", 100);
    b = add_account("B", "Asset", 50);
    run("INSERT INTO account_currency_balances (account_id, currency_id, balance) VALUES (?, ?, 100), (?, ?, 50)",
        db::params(a, usd, b, usd));
  }

  // The rate of 2 makes the total twice the amount, so the checks can tell the two apart: the
  // per-currency balance falls by the amount, the stored balance by the total.
  json values(const Step& s) {
    json account = s.account == 'A' ? json(a) : s.account == 'B' ? json(b) : json(nullptr);
    return {{"expenseTypeId", s.known_type ? type : 999},
            {"accountId", account},
            {"amount", s.amount},
            {"currency", s.currency},
            {"rate", 2},
            {"total", s.amount * 2},
            {"date", "2024-04-05"},
            {"billNo", nullptr},
            {"description", "fuel"}};
  }

  // last changes only when a create succeeds, so a refused create leaves the earlier expense as
  // the target.
  Result<std::string> apply(const Step& s, std::int64_t& last) {
    json args = values(s);
    switch (s.op) {
      case Op::create: {
        auto made = call("create_expense", args.dump());
        if (made) last = json::parse(*made)["id"];
        return made;
      }
      case Op::update:
      case Op::update_missing:
        args["id"] = s.op == Op::update ? last : 999;
        return call("update_expense", args.dump());
      // Only the id is sent; the account and amount of such a step play no part.
      case Op::remove:
        return call("delete_expense", json({{"id", last}}).dump());
    }
    // Reached only by a value outside the enumerators; it gives every path a result.
    return fail("no such step");
  }

  // What the remaining expenses say an account's figures must be.
  void expect_figures_match_expenses(std::int64_t account, double seed) {
    // The join drops expenses in a currency that does not exist, as those charge nothing. The sum
    // is not narrowed to usd, which holds as long as the scripts use no other existing currency.
    const double charged = one<double>(
        "SELECT COALESCE(SUM(e.amount), 0) FROM expenses e JOIN currencies c ON c.name = e.currency "
        "WHERE e.account_id = ?",
        db::params(account));
    // A missing balance row becomes -1, a figure that none of the scripts leads to.
    EXPECT_EQ(currency_balance(account, usd).value_or(-1), seed - charged);
    // Spending all 100 at rate 2 takes a total of 200 and brings the stored balance to -100. That
    // is not refused, because the limit is the per-currency balance.
    EXPECT_EQ(stored_balance(account),
              one<double>("SELECT initial_balance - COALESCE((SELECT SUM(total) FROM account_transactions WHERE "
                          "account_id = ? AND transaction_type = 'withdraw'), 0) FROM accounts WHERE id = ?",
                          db::params(account, account)));
  }

  std::int64_t usd = 0, type = 0, a = 0, b = 0;
};

TEST_F(ExpensesTest, AccountFiguresFollowTheRemainingExpenses) {
  // The figures in the message are printed without needless decimals: 100 but 150.5.
  const std::string short_of = "Insufficient balance in account. Available: ";
  // An update gives the old amount back before it checks the new one. After 50 and 40 are spent, A
  // has 10 left; raising the 40 makes 10 + 40 = 50 available, so 50 just fits and leaves 0, while
  // 100 is refused and the 10 stays. A move to B returns the 40 to A and takes 30 from B, leaving
  // 50 - 30 = 20.
  const Case cases[] = {
      {"no account", {{Op::create, 0, 30}}, 100, 50},
      {"exact balance", {{Op::create, 'A', 100}}, 0, 50},
      {"more than there is", {{Op::create, 'A', 150.5, "دالر", true, short_of + "100, Required: 150.5"}}, 100, 50},
      {"unknown currency charges nothing", {{Op::create, 'A', 30, "nothing"}}, 100, 50},
      {"unknown type", {{Op::create, 'A', 30, "دالر", false, "Failed to insert expense: "}}, 100, 50},
      {"40 at 10, raised to 50", {{Op::create, 'A', 50}, {Op::create, 'A', 40}, {Op::update, 'A', 50}}, 0, 50},
      {"40 at 10, raised to 100",
       {{Op::create, 'A', 50},
        {Op::create, 'A', 40},
        {Op::update, 'A', 100, "دالر", true, short_of + "50, Required: 100"}},
       10,
       50},
      {"moved from A to B", {{Op::create, 'A', 40}, {Op::update, 'B', 30}}, 100, 20},
      {"gains an account", {{Op::create, 0, 40}, {Op::update, 'A', 40}}, 60, 50},
      {"loses its account", {{Op::create, 'A', 40}, {Op::update, 0, 40}}, 100, 50},
      {"missing id", {{Op::update_missing, 'A', 40, "دالر", true, "Failed to retrieve updated expense"}}, 100, 50},
      {"deleted after payment", {{Op::create, 'A', 40}, {Op::remove, 0}}, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous script left and sets the balances back, so that each script starts
    // from 100 and 50 and does not depend on the order of the table.
    run("DELETE FROM expenses");
    run("DELETE FROM account_transactions");
    run("UPDATE account_currency_balances SET balance = IF(account_id = ?, 100, 50)", db::params(a));
    run("UPDATE accounts SET current_balance = initial_balance");
    std::int64_t last = 0;
    for (const Step& s : c.steps) {
      auto answer = apply(s, last);
      if (s.error.empty()) {
        EXPECT_TRUE(answer.has_value()) << answer.error();
      } else {
        // ASSERT, because the next line reads error(), which only a refusal has. A failure here
        // ends the whole test and not just this script.
        ASSERT_FALSE(answer.has_value()) << *answer;
        EXPECT_TRUE(answer.error().starts_with(s.error)) << answer.error();
      }
    }
    // The literal figures stand beside the recomputed ones, so an error that the commands and the
    // recomputation had in common would still show.
    EXPECT_EQ(currency_balance(a, usd), c.a);
    EXPECT_EQ(currency_balance(b, usd), c.b);
    expect_figures_match_expenses(a, 100);
    expect_figures_match_expenses(b, 50);
    // One payment for each remaining expense that has an account and an existing currency. An
    // update or a removal must therefore take the old payment away and not add a row that offsets
    // it.
    EXPECT_EQ(count("account_transactions"),
              one<std::int64_t>("SELECT COUNT(*) FROM expenses e JOIN currencies c ON c.name = e.currency "
                                "WHERE e.account_id IS NOT NULL"));
  }
}

TEST_F(ExpensesTest, PaymentRowAndAnswers) {
  const json made = json::parse(ok("create_expense", values({Op::create, 'A', 25}).dump()));
  EXPECT_EQ(made["account_id"], a);
  EXPECT_EQ(made["total"], 50.0);
  EXPECT_EQ(made["bill_no"], nullptr);
  // The payment copies the amount, rate, total and date of the expense, and its note is the
  // description behind a fixed prefix.
  EXPECT_EQ(one<std::string>("SELECT CONCAT_WS('|', transaction_type, amount, currency, rate, total, "
                             "transaction_date, is_full, notes) FROM account_transactions"),
            "withdraw|25|دالر|2|50|2024-04-05|0|Expense: fuel");
  EXPECT_EQ(json::parse(ok("get_expense", json({{"id", made["id"]}}).dump())), made);
  EXPECT_EQ(call("get_expense", R"({"id":999})").error(), "Expense not found");
  // Reading an unknown id is refused, but deleting it answers success.
  EXPECT_EQ(ok("delete_expense", R"({"id":999})"), R"("Expense deleted successfully")");

  // A balance that cannot be read refuses the payment instead of counting as 0.
  run("ALTER TABLE account_currency_balances CHANGE balance balance_gone DOUBLE NOT NULL DEFAULT 0");
  // Renaming the column makes the balance query fail while the table stays. It comes late in the
  // test because nothing after it may read that column.
  EXPECT_TRUE(call("create_expense", values({Op::create, 'A', 1}).dump())
                  .error()
                  .starts_with("Failed to fetch account balance: "));
  // The expense from the start of the test; the refused one was not stored.
  EXPECT_EQ(count("expenses"), 1);
}

TEST_F(ExpensesTest, PagedList) {
  struct Row {
    double amount;
    const char* date;
    const char* bill;
    const char* description;
  } rows[] = {
      {30, "2024-01-02", "B-1403", nullptr}, {10, "2024-03-01", "Z", "1403 rent"}, {20, "2024-02-01", "A", "x"}};
  for (const Row& r : rows) {
    // The rows go in without an account, so no balance plays a part in the list.
    run("INSERT INTO expenses (expense_type_id, amount, currency, rate, total, date, bill_no, description) "
        "VALUES (?, ?, 'دالر', 1, ?, ?, ?, ?)",
        db::params(type, r.amount, r.amount, r.date, r.bill,
                   r.description ? std::optional<std::string>(r.description) : std::nullopt));
  }
  // Every amount occurs once, so the list of amounts shows which expenses came back and in what
  // order.
  auto amounts = [&](const std::string& args) {
    std::vector<double> out;
    const json page = json::parse(ok("get_expenses", args));
    for (const auto& e : page["items"]) out.push_back(e["amount"]);
    return out;
  };
  // Ascending bill numbers would give 20, 30, 10, so the check can tell that this sort key is not
  // followed.
  EXPECT_EQ(amounts(R"({"page":1,"perPage":10,"sortBy":"bill_no","sortOrder":"asc"})"),
            (std::vector<double>{10, 20, 30}));  // not sortable: newest date first
  EXPECT_EQ(amounts(R"({"page":1,"perPage":10,"sortBy":"amount","sortOrder":"desc"})"),
            (std::vector<double>{30, 20, 10}));
  // Without sortOrder the sort is ascending.
  EXPECT_EQ(amounts(R"({"page":1,"perPage":10,"sortBy":"amount"})"), (std::vector<double>{10, 20, 30}));
  // The search finds 1403 in the description of the 10 and in the bill number of the 30.
  EXPECT_EQ(amounts(R"({"page":1,"perPage":10,"search":"1403"})"), (std::vector<double>{10, 30}));
  // Pages count from 1: by date the order is 10, 20, 30, and the first page of two leaves the 30
  // for the second.
  EXPECT_EQ(amounts(R"({"page":2,"perPage":2})"), (std::vector<double>{30}));
  for (const char* args : {R"({"page":0,"perPage":10})", R"({"page":1,"perPage":0})"})
    EXPECT_EQ(call("get_expenses", args).error(), "Failed to fetch expenses: page and perPage must be at least 1");
}

TEST_F(ExpensesTest, ExpenseTypes) {
  ok("create_expense_type", R"({"name":"برق"})");
  const json fuel = json::parse(ok("create_expense_type", R"({"name":" fuel "})"));
  EXPECT_EQ(fuel["name"], " fuel ");  // stored as sent
  // Names of expense types are unique, and the second one of the same name is refused.
  EXPECT_TRUE(call("create_expense_type", R"({"name":"برق"})").error().starts_with("Failed to insert expense type: "));

  const json renamed = json::parse(ok("update_expense_type", json({{"id", fuel["id"]}, {"name", "Fuel"}}).dump()));
  EXPECT_EQ(renamed["name"], "Fuel");
  EXPECT_EQ(call("update_expense_type", R"({"id":999,"name":"n"})").error(), "Failed to retrieve updated expense type");

  std::vector<std::string> names;
  const json types = json::parse(ok("get_expense_types", "{}"));
  for (const auto& t : types) names.push_back(t["name"]);
  // The type made in SetUp is listed with the two made here, sorted by name; the refused duplicate
  // added nothing and the renamed type appears once.
  EXPECT_EQ(names, (std::vector<std::string>{"Fuel", "برق", "کرایه"}));

  // Uses the type from SetUp, which bars its deletion below. The expense has no account, so no
  // payment is involved.
  ok("create_expense", values({Op::create, 0, 5}).dump());
  EXPECT_TRUE(
      call("delete_expense_type", json({{"id", type}}).dump()).error().starts_with("Failed to delete expense type: "));
  EXPECT_EQ(ok("delete_expense_type", json({{"id", fuel["id"]}}).dump()), R"("Expense type deleted successfully")");
  EXPECT_EQ(ok("delete_expense_type", R"({"id":999})"), R"("Expense type deleted successfully")");
}

}  // namespace
}  // namespace korvel::accounts
