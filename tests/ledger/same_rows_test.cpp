// Tills editing, deleting and creating on the same rows at one moment, each with a
// connection of its own: two saves of one manual entry run one after the other and give
// back what is stored, a create answers the row it inserted whatever the other tills
// insert beside it, and a delete meets the other tills' writes without a deadlock. The
// only refusals allowed are business refusals. KORVEL_SAME_ROWS_STEPS sets each till's
// number of calls in the mixed run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "commands/dispatch.h"
#include "ledger/books_fixture.h"
#include "ledger/invariants.h"
#include "ledger/tills.h"

namespace korvel::ledger {
namespace {

using nlohmann::json;

// Sizes the fixture and the per-till tables below: the sides of the shared entry and the calls of
// the sale deletion each hold one element per till. A higher count needs more elements there,
// since C++ fills missing ones with zero accounts or empty commands.
constexpr int kTills = 3;
constexpr const char* kAfghani = "افغانی";

// What a shop expects when tills work on the same rows: not enough stock or money, a
// row another till deleted (gone, or its parent gone under the insert), a month already
// paid or a code already taken.
constexpr std::string_view kBusiness[] = {
    "Insufficient", "no balance to withdraw",       "must be greater than 0",     "must not be negative",
    "not found",    "foreign key constraint fails", "Failed to retrieve updated", "Duplicate entry",
};

// Puts each violation on an indented line of its own with the line break in front, so an empty
// list adds nothing after the printed count.
std::string joined(const Violations& violations) {
  std::string out;
  for (const auto& v : violations) out += "\n  " + v;
  return out;
}

// Posts a balanced entry of 100 between accounts 1 and 5 and returns the id from the answer. The
// reference type has to be manual, since update_journal_entry refuses other entries. An answer
// that is no JSON, or has no id, throws here.
Result<std::int64_t> new_manual_entry(commands::AppState& app) {
  const json entry{{"entryDate", "2024-06-01"},
                   {"description", "shared"},
                   {"referenceType", "manual"},
                   {"referenceId", nullptr},
                   {"lines", json::array({{1, 1, 100, 0, 1, "debit"}, {5, 1, 0, 100, 1, "credit"}})}};
  KORVEL_TRY(auto answer, commands::dispatch_command(app, "create_journal_entry", entry.dump()));
  return json::parse(answer).at("id").get<std::int64_t>();
}

// One amount goes on both sides, so the entry balances whatever accounts the caller picks. Each
// line holds six values, which keeps the nested braces a JSON array; brace lists made of
// string-and-value pairs would turn into an object.
json entry_lines(std::int64_t debited, std::int64_t credited, double amount) {
  return json::array({{debited, 1, amount, 0, 1, "debit"}, {credited, 1, 0, amount, 1, "credit"}});
}

// Books and three more tills over them, each with a connection of its own.
class SameRows : public TillsOverBooks<kTills> {};

// Three tills save different lines for the same entry id, ten rounds long. Whichever save comes
// last, the stored balances must agree with the lines it left, which holds if each save takes back
// exactly the lines stored before it.
TEST_F(SameRows, ThreeTillsSavingOneManualEntryKeepEveryBalanceOnItsLines) {
  Books& books = *books_;
  auto entry = new_manual_entry(books.app());
  ASSERT_TRUE(entry.has_value()) << entry.error();

  // Each till moves other accounts, so a line given back twice or never shows.
  const std::pair<std::int64_t, std::int64_t> sides[kTills] = {{1, 5}, {3, 5}, {1, 4}};
  // Amounts differ by till and by round: round 0 saves 10, 11 and 12, round 9 saves 100, 101 and
  // 102. No two saves carry the same amount, so taking back the wrong save's lines cannot cancel
  // out by chance.
  for (int round = 0; round < 10; ++round) {
    Tally tally;
    on_every_till(tills_, [&](std::size_t i, commands::AppState& app) {
      const json save{{"entryId", *entry},
                      {"newLines", entry_lines(sides[i].first, sides[i].second, 10.0 * (round + 1) + i)}};
      // The empty list allows no business refusal: all three saves are valid and must be answered,
      // even if they have to wait for one another.
      tally.note("update_journal_entry", commands::dispatch_command(app, "update_journal_entry", save.dump()), {});
    });
    EXPECT_EQ(tally.answered["update_journal_entry"], kTills) << "round " << round;
    if (tally.others() != 0) tally.print("saving one entry:");
    // Checked after each round and not just at the end, so a drift is reported with the round that
    // caused it and not after later saves have moved the figures again.
    EXPECT_EQ(check_books(books.checker()), Violations{}) << "round " << round;
  }
}

// One test's answers: each create's id, to be told apart from every other answer's.
struct Answers {
  // Guards the three containers below, which the tills' threads fill through check().
  std::mutex lock;
  // Kept per command, because rows of different tables may well have equal ids.
  std::map<std::string, std::set<std::int64_t>> ids;
  std::vector<std::string> wrong;
  // Counts answers, not messages: one answer that is both repeated and another till's adds two
  // texts to the list above but one here.
  std::map<std::string, int> wrong_by_command;

  // Looks at accepted answers only; a refusal is left to the tally. An answer is wrong if its id
  // was already answered for this command, or if the field named by the key differs from what was
  // sent. A null key skips the second test. Parsing is done before the lock is taken, so the tills
  // hold each other up less.
  void check(const std::string& command, const Result<std::string>& answer, const char* key, const json& sent) {
    if (!answer) return;
    const json row = json::parse(*answer);
    std::lock_guard hold(lock);
    // insert() reports false when the id is already in the set, so the second call to answer a row
    // is the one marked, whichever of the two had really inserted it.
    const bool repeated = !ids[command].insert(row.at("id").get<std::int64_t>()).second;
    // An exact comparison without tolerance: the amount must come back as the same number that was
    // sent.
    const bool other = key != nullptr && row.at(key) != sent;
    if (repeated) wrong.push_back(command + " answered a row another call answered: " + *answer);
    if (other) wrong.push_back(command + " answered another till's row: sent " + sent.dump() + ", got " + *answer);
    if (repeated || other) ++wrong_by_command[command];
  }
};

// One kind of create on every till at once, call after call: the calls that read back
// "the newest row that matches" meet another till's row there within a few dozen.
struct RacingCreate {
  const char* command;
  const char* echoed;  // the answer's field that gives back what was sent, none to compare ids only
  // A plain function pointer, so the lambdas in the table cannot capture; the employee's id is
  // therefore handed in on each call, and the kinds that have no use for it ignore it.
  json (*args)(std::int64_t employee, double unique);
};

// Must stay at 1000 or below, the distance between two tills' amounts; with more steps, till 0
// would send amounts that till 1 also sends.
constexpr int kCreatesPerTill = 40;

TEST_F(SameRows, CreatesRacingOnOnePurchaseExpenseAndDeductionAnswerTheirOwnRows) {
  Books& books = *books_;
  // The deductions need an employee to refer to; the row is inserted directly, before the tills
  // start.
  auto employee = insert_row(books.checker(),
                             "INSERT INTO employees (full_name, phone, address) VALUES "
                             "('Ahmad', '0799', 'Kabul')");
  ASSERT_TRUE(employee.has_value()) << employee.error();

  // Amounts no other call sends: an answer with another amount is another call's row.
  const RacingCreate creates[] = {
      {"create_purchase_payment", "amount",
       [](std::int64_t, double unique) {
         return json{{"purchaseId", 1}, {"accountId", nullptr}, {"amount", unique}, {"currency", kAfghani},
                     {"rate", 1},       {"date", "2024-06-01"}, {"notes", nullptr}};
       }},
      {"create_purchase_item", "per_price",
       [](std::int64_t, double unique) {
         // The request spells the field perPrice and the answer per_price, which is why the table
         // names the echoed field separately.
         return json{{"purchaseId", 1}, {"productId", 1}, {"unitId", 2}, {"perPrice", unique}, {"amount", 1}};
       }},
      {"create_expense", "amount",
       [](std::int64_t, double unique) {
         return json{
             {"expenseTypeId", 1}, {"accountId", nullptr}, {"amount", unique},  {"currency", kAfghani}, {"rate", 1},
             {"total", unique},    {"date", "2024-06-01"}, {"billNo", nullptr}, {"description", "rent"}};
       }},
      // Six values alike on every till: only the id tells the rows apart.
      {"create_deduction", nullptr,
       [](std::int64_t employee, double) {
         return json{{"employeeId", employee}, {"year", 1403}, {"month", "حمل"},
                     {"currency", kAfghani},   {"rate", 1},    {"amount", 50}};
       }},
  };
  // The purchase's lines rewritten by one till while the others add to them.
  const json rewrite{{"id", 1},
                     {"supplierId", 1},
                     {"date", "2024-05-01"},
                     {"notes", nullptr},
                     {"currencyId", 1},
                     {"additionalCosts", json::array()},
                     {"items", json::array({{1, 2, 60, 10, nullptr, nullptr, nullptr, nullptr, nullptr}})}};

  // Both collectors serve all four kinds of create; they count by command, so the kinds do not
  // mix.
  Tally tally;
  Answers answers;
  for (const auto& create : creates) {
    // Compared as a string_view, because == on two char pointers would compare addresses and not
    // the text.
    const bool against_rewrite = std::string_view(create.command) == "create_purchase_item";
    on_every_till(tills_, [&](std::size_t i, commands::AppState& app) {
      for (int step = 0; step < kCreatesPerTill; ++step) {
        // During the purchase item run till 0 sends no creates but saves the whole purchase 40
        // times, which leaves 80 creates from the other two tills. The other kinds get 120 creates
        // from three tills.
        if (against_rewrite && i == 0) {
          tally.note("update_purchase", commands::dispatch_command(app, "update_purchase", rewrite.dump()), kBusiness);
          continue;
        }
        // Till and step together make the amount: till 0 starts at 0.01, till 1 at step 2 sends
        // 10.03, and till 2 ends at 20.40. The added 1 keeps the first amount above zero.
        const double unique = 0.01 * static_cast<double>(i * 1000 + step + 1);
        auto answer = commands::dispatch_command(app, create.command, create.args(*employee, unique).dump());
        tally.note(create.command, answer, kBusiness);
        answers.check(create.command, answer, create.echoed, unique);
      }
    });
  }
  tally.print("creates racing on one purchase, expense type and date, and deduction:");
  for (const auto& [command, n] : answers.wrong_by_command)
    std::printf("  %-26s %6d answers naming another call's row\n", command.c_str(), n);
  EXPECT_EQ(tally.others(), 0) << "refusals that were no business refusals";
  // Compared with an empty list and not by size, so that a failure prints the wrong answers
  // themselves.
  EXPECT_EQ(answers.wrong, std::vector<std::string>{});
  EXPECT_EQ(check_books(books.checker()), Violations{});
}

// In each round one till deletes a sale while another pays it and the third adds a line. The
// payment or the line may come too late and be refused for the missing sale; the delete has to
// succeed, and a refusal such as a deadlock counts as a fault.
TEST_F(SameRows, DeletingASaleWhileTillsPayAndAddLinesToItMeetsNoDeadlock) {
  Books& books = *books_;

  Tally tally;
  for (int round = 0; round < 12; ++round) {
    // Each round needs a sale of its own, since the round before deleted the last one. It starts
    // as a bare row with no lines and a total of 0.
    auto sale = insert_row(books.checker(),
                           "INSERT INTO sales (customer_id, date, currency_id, total_amount) VALUES (1, '2024-06-01', "
                           "1, 0)");
    ASSERT_TRUE(sale.has_value()) << sale.error();
    on_every_till(tills_, [&](std::size_t i, commands::AppState& app) {
      // Every till builds all three calls and sends one of them.
      const std::pair<std::string, json> calls[kTills] = {
          {"delete_sale", {{"id", *sale}}},
          {"create_sale_payment",
           {{"saleId", *sale},
            {"accountId", 4},
            {"currencyId", 1},
            {"exchangeRate", 1},
            {"amount", 2},
            {"date", "2024-06-01"}}},
          {"create_sale_item",
           {{"saleId", *sale},
            {"productId", 2},
            {"unitId", 1},
            {"perPrice", 4.5},
            {"amount", 2},
            {"purchaseItemId", nullptr},
            {"saleType", "retail"},
            {"discountType", nullptr},
            {"discountValue", 0}}},
      };
      // Shifting by the round passes the roles around: in round 0 till 0 deletes, in round 1 till
      // 2 does, in round 2 till 1. Over 12 rounds each till deletes four times, so the result does
      // not hang on one till's connection or starting order.
      const auto& [command, args] = calls[(i + static_cast<std::size_t>(round)) % kTills];
      tally.note(command, commands::dispatch_command(app, command, args.dump()), kBusiness);
    });
  }
  tally.print("deleting a sale while tills pay and add lines to it:");
  // One delete per round must be answered. This is stricter than the check on other refusals
  // below, which would let a delete refused with a business message pass.
  EXPECT_EQ(tally.answered["delete_sale"], 12);
  EXPECT_EQ(tally.others(), 0) << "refusals that were no business refusals";
  EXPECT_EQ(check_books(books.checker()), Violations{});
}

// With no row to update or lock, each till may find the table empty and insert a row of its own.
// The test accepts any till's name as the one that stays, but just one row.
TEST_F(SameRows, TillsSavingCompanySettingsOnAnEmptyTableLeaveOneRow) {
  Books& books = *books_;

  Tally tally;
  for (int round = 0; round < 5; ++round) {
    // Emptied again before each round, since the race exists only while there is no row yet; later
    // saves would find the row of the earlier ones.
    ASSERT_TRUE(books.checker().execute("DELETE FROM company_settings").has_value());
    on_every_till(tills_, [&](std::size_t i, commands::AppState& app) {
      const json settings{{"name", "till " + std::to_string(i)}};
      tally.note("update_company_settings", commands::dispatch_command(app, "update_company_settings", settings.dump()),
                 {});
    });
    auto rows = books.checker().query("SELECT COUNT(*) FROM company_settings", {}, db::single<std::int64_t>());
    ASSERT_TRUE(rows.has_value()) << rows.error();
    // COUNT(*) without grouping returns one row even for an empty table, so front() has a value to
    // read here.
    EXPECT_EQ(rows->front(), 1) << "round " << round;
  }
  EXPECT_EQ(tally.others(), 0) << "refusals that were no business refusals";
}

// Ids the tills created, for the others to edit and delete.
class Pool {
 public:
  // Takes the id of an accepted create; a refusal or an answer without an id is passed over, so
  // callers can hand in whatever the call returned. Parsing is told not to throw: bad text gives a
  // discarded value, which is no object.
  void add(const std::string& kind, const Result<std::string>& answer) {
    if (!answer) return;
    const json row = json::parse(*answer, nullptr, false);
    if (!row.is_object() || !row.contains("id")) return;
    std::lock_guard hold(lock_);
    auto& ids = ids_[kind];
    ids.push_back(row.at("id").get<std::int64_t>());
    // Keeps the six newest ids of a kind: the seventh pushes out the first. A short list makes the
    // tills pick the same rows often, which is what the run is after.
    if (ids.size() > 6) ids.erase(ids.begin());
  }
  // Picks from the ids any till has added, or gives the fallback if there are none. Ids are not
  // taken out when their row is deleted, so a pick may name a row that is gone. A random number is
  // drawn only when the list has ids, so a till's later draws depend on what the others did
  // before, and a fixed seed does not repeat a run exactly.
  std::int64_t pick(const std::string& kind, std::mt19937_64& rng, std::int64_t otherwise) {
    std::lock_guard hold(lock_);
    const auto& ids = ids_[kind];
    return ids.empty() ? otherwise : ids[rng() % ids.size()];
  }

 private:
  // Needed in pick() as well as add(): looking up a kind with [] inserts an empty list the first
  // time.
  std::mutex lock_;
  std::map<std::string, std::vector<std::int64_t>> ids_;
};

// The rate is 1, so the total equals the amount. It has no id; an update adds one through with().
json expense(double amount) {
  return {{"expenseTypeId", 1}, {"accountId", 1},       {"amount", amount},  {"currency", kAfghani},  {"rate", 1},
          {"total", amount},    {"date", "2024-06-01"}, {"billNo", nullptr}, {"description", "power"}};
}

// Leaves out the row it belongs to: a create adds saleId and an update adds id. It names the same
// product, unit and purchase line as the item in sale(), so both kinds of call compete for the
// same stock.
json sale_line(double amount) {
  return {{"productId", 2},      {"unitId", 1},          {"perPrice", 4.5},         {"amount", amount},
          {"purchaseItemId", 2}, {"saleType", "retail"}, {"discountType", nullptr}, {"discountValue", 0}};
}

// Nothing is paid at creation, so payments on these sales come from the separate payment calls.
// The same body serves create and, with an id added, update.
json sale(double amount) {
  return {{"customerId", 1},
          {"date", "2024-06-01"},
          {"notes", nullptr},
          {"currencyId", 1},
          {"exchangeRate", 1},
          {"paidAmount", 0},
          {"additionalCosts", json::array()},
          {"items", json::array({{2, 1, 4.5, amount, 2, "retail", nullptr, 0}})},
          {"serviceItems", json::array()},
          {"orderDiscountType", nullptr},
          {"orderDiscountValue", 0}};
}

// Takes the body by value and so changes a copy; a key that is already there is replaced.
json with(json body, const char* key, json value) {
  body[key] = std::move(value);
  return body;
}

// Each till draws random calls over one entry, one purchase, one employee and the shared pool of
// created rows. Refusals on the business list are expected; any other refusal, or books that do
// not add up once all tills are done, fails the test.
TEST_F(SameRows, ThreeTillsEditingDeletingAndCreatingOnTheSameRowsRefuseOnlyForBusinessReasons) {
  const char* text = std::getenv("KORVEL_SAME_ROWS_STEPS");
  // Unset or empty gives 120 steps per till, 360 in all; text that is no number gives 0 steps.
  const int steps = text != nullptr && *text != '\0' ? std::atoi(text) : 120;
  Books& books = *books_;
  auto employee = insert_row(books.checker(),
                             "INSERT INTO employees (full_name, phone, address) VALUES "
                             "('Ahmad', '0799', 'Kabul')");
  ASSERT_TRUE(employee.has_value()) << employee.error();
  auto entry = new_manual_entry(books.app());
  ASSERT_TRUE(entry.has_value()) << entry.error();

  Tally tally;
  Pool pool;
  on_every_till(tills_, [&](std::size_t i, commands::AppState& app) {
    // A generator for each till needs no lock, and adding the index gives each till a different
    // sequence of draws.
    std::mt19937_64 rng(20261227 + i);
    // Records the answer in the tally and also returns it, so that a create can be passed straight
    // on to the pool.
    auto call = [&](const std::string& command, const json& args) {
      auto answer = commands::dispatch_command(app, command, args.dump());
      tally.note(command, answer, kBusiness);
      return answer;
    };
    for (int step = 0; step < steps; ++step) {
      // Whole amounts from 1 to 20, so zero and negative values play no part in this run.
      const double amount = 1 + static_cast<double>(rng() % 20);
      const std::int64_t account = rng() % 2 ? 1 : 4;
      // Twenty equally likely draws: 0 to 18 have a case of their own, and 19 falls to the
      // default.
      switch (rng() % 20) {
        case 0:
          // The credited account is drawn from 1 to 5 and can be the debited one, for example 1
          // and 1; the entry then has both lines on one account and must still leave the books in
          // order.
          call("update_journal_entry",
               {{"entryId", *entry}, {"newLines", entry_lines(account, 1 + rng() % 5, amount)}});
          break;
        case 1:
          pool.add("expense", call("create_expense", expense(amount)));
          break;
        case 2:
          // Until a till has created an expense the id sent is 0, and the call is expected to be
          // refused as not found. The other picks from the pool work the same way.
          call("update_expense", with(expense(amount), "id", pool.pick("expense", rng, 0)));
          break;
        case 3:
          call("delete_expense", {{"id", pool.pick("expense", rng, 0)}});
          break;
        case 4:
          pool.add("payment", call("create_purchase_payment", {{"purchaseId", 1},
                                                               {"accountId", account},
                                                               {"amount", amount},
                                                               {"currency", kAfghani},
                                                               {"rate", 1},
                                                               {"date", "2024-06-01"},
                                                               {"notes", nullptr}}));
          break;
        case 5:
          call("update_purchase_payment", {{"id", pool.pick("payment", rng, 0)},
                                           {"amount", amount},
                                           {"currency", kAfghani},
                                           {"rate", 1},
                                           {"date", "2024-06-01"},
                                           {"notes", nullptr}});
          break;
        case 6:
          call("delete_purchase_payment", {{"id", pool.pick("payment", rng, 0)}});
          break;
        case 7:
          pool.add("line", call("create_purchase_item",
                                {{"purchaseId", 1}, {"productId", 1}, {"unitId", 2}, {"perPrice", 60}, {"amount", 1}}));
          break;
        case 8:
          // Lines are created with an amount of 1, so it is this call that changes how much of the
          // product the purchase holds.
          call("update_purchase_item", {{"id", pool.pick("line", rng, 0)},
                                        {"productId", 1},
                                        {"unitId", 2},
                                        {"perPrice", 60},
                                        {"amount", amount}});
          break;
        case 9:
          call("delete_purchase_item", {{"id", pool.pick("line", rng, 0)}});
          break;
        case 10:
          pool.add("sale", call("create_sale", sale(amount)));
          break;
        case 11:
          call("update_sale", with(sale(amount), "id", pool.pick("sale", rng, 0)));
          break;
        case 12:
          call("delete_sale", {{"id", pool.pick("sale", rng, 0)}});
          break;
        case 13:
          // The sale picked may have been deleted by another till, before the call or during it; a
          // missing sale or a failed foreign key is therefore among the allowed refusals.
          pool.add("sale_item", call("create_sale_item", with(sale_line(amount), "saleId", pool.pick("sale", rng, 0))));
          break;
        case 14:
          call("update_sale_item", with(sale_line(amount), "id", pool.pick("sale_item", rng, 0)));
          break;
        case 15:
          call("delete_sale_item", {{"id", pool.pick("sale_item", rng, 0)}});
          break;
        case 16:
          call("create_sale_payment", {{"saleId", pool.pick("sale", rng, 0)},
                                       {"accountId", account},
                                       {"currencyId", 1},
                                       {"exchangeRate", 1},
                                       {"amount", amount},
                                       {"date", "2024-06-01"}});
          break;
        case 17:
          call(rng() % 2 ? "deposit_account" : "withdraw_account", {{"accountId", account},
                                                                    {"amount", amount},
                                                                    {"currency", kAfghani},
                                                                    {"rate", 1},
                                                                    {"transactionDate", "2024-06-01"},
                                                                    {"isFull", false},
                                                                    {"notes", nullptr}});
          break;
        case 18: {
          // Two months for one employee make the tills collide on a month already paid; the delete
          // that follows frees months again, so that later creates can succeed.
          const json month = rng() % 2 ? "حمل" : "ثور";
          pool.add("salary", call("create_salary", {{"employeeId", *employee},
                                                    {"year", 1403},
                                                    {"month", month},
                                                    {"amount", 100},
                                                    {"deductions", 0},
                                                    {"notes", nullptr}}));
          // Picks from all tills' salaries, so it may delete one that another till has just
          // created, or one already gone.
          call("delete_salary", {{"id", pool.pick("salary", rng, 0)}});
          break;
        }
        default:
          pool.add("deduction", call("create_deduction", {{"employeeId", *employee},
                                                          {"year", 1403},
                                                          {"month", "حمل"},
                                                          {"currency", kAfghani},
                                                          {"rate", 1},
                                                          {"amount", amount}}));
          call("delete_deduction", {{"id", pool.pick("deduction", rng, 0)}});
      }
    }
  });
  tally.print("three tills editing, deleting and creating on the same rows:");
  // Read once after the tills have finished and kept, so that the printed list and the expectation
  // below speak of the same result.
  const Violations drift = check_books(books.checker());
  std::printf("  violations of the books (drift): %zu%s\n", drift.size(), joined(drift).c_str());
  EXPECT_EQ(tally.others(), 0) << "refusals that were no business refusals";
  EXPECT_EQ(drift, Violations{});
}

}  // namespace
}  // namespace korvel::ledger
