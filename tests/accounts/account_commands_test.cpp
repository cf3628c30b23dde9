// The account commands through dispatch: creation with its code and currency seed,
// update with the recomputed balance, deletion, the balance readers and reconciliation.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "accounts/money_fixture.h"

namespace korvel::accounts {
namespace {

using nlohmann::json;

// Runs the account commands by name with JSON arguments and checks both the JSON they answer and
// the rows they leave. The helpers split the two outcomes: answer() parses the text of a call
// expected to succeed, refusal() hands back the error text of one expected to fail, and create()
// builds on answer() to make the accounts that most tests start from. Transactions and journal
// lines are inserted by direct SQL, so that the sums to expect are known beforehand. Within a
// test, later steps count on the rows of earlier ones, so their order matters.
class AccountCommands : public test::MoneyTest {
 protected:
  json answer(std::string_view name, const json& args) { return json::parse(ok(name, args.dump())); }
  // An unexpected success is reported as a failure together with its answer and then yields an
  // empty string, so the caller's comparison never reads error() from a result that holds a value.
  std::string refusal(std::string_view name, const json& args) {
    auto result = call(name, args.dump());
    EXPECT_FALSE(result.has_value()) << name << " answered " << result.value_or("");
    return result ? "" : result.error();
  }
  // A null currency or code is sent as an explicit null, not left out of the arguments.
  json create(const std::string& name, json currency = nullptr, json code = nullptr, double initial = 0) {
    return answer("create_account", {{"name", name},
                                     {"currencyId", currency},
                                     {"accountCode", code},
                                     {"accountType", "Asset"},
                                     {"initialBalance", initial},
                                     {"notes", nullptr}});
  }
};

TEST_F(AccountCommands, CreateStoresCodeAndSeedsItsCurrency) {
  const std::int64_t afn = currency_id("افغانی");
  // The code consists of spaces, a tab, a no-break space and an ideographic space, so the test for
  // a blank code has to know Unicode spaces and not just the ASCII ones.
  const json plain = create("Till", nullptr, "  \t\u00a0\u3000", 25);
  EXPECT_EQ(plain["account_code"], nullptr);
  EXPECT_EQ(plain["initial_balance"], 25.0);
  EXPECT_EQ(plain["current_balance"], 25.0);
  EXPECT_EQ(plain["is_active"], true);
  EXPECT_EQ(plain["coa_category_id"], nullptr);
  EXPECT_EQ(count("account_currency_balances"), 0);  // no currency, no seed

  // Two blank codes do not collide because both are stored as null, and a unique key in MySQL
  // admits any number of nulls. Two empty strings would clash.
  EXPECT_EQ(create("Spare", nullptr, "   ")["account_code"], nullptr);  // blank codes coexist
  EXPECT_EQ(create("Coded", afn, " A-1 ")["account_code"], " A-1 ");    // stored untrimmed
  const std::string duplicate =
      refusal("create_account", {{"name", "Other"}, {"accountCode", " A-1 "}, {"initialBalance", 0}});
  // The check takes the command's own prefix and the tail that quotes the code with its blanks;
  // the wording between them is left open.
  EXPECT_TRUE(duplicate.starts_with("Failed to insert account: ") &&
              duplicate.ends_with("Duplicate entry ' A-1 ' for key 'account_code'"))
      << duplicate;

  // A seed also for 0; twins by name: the newest is answered and seeded.
  const json first = create("Twin", afn, nullptr, 0);
  // The opening amounts 0 and 80 differ so that a seed written to the wrong twin shows up.
  const json second = create("Twin", afn, nullptr, 80);
  EXPECT_GT(second["id"].get<std::int64_t>(), first["id"].get<std::int64_t>());
  EXPECT_EQ(currency_balance(first["id"], afn), 0.0);
  EXPECT_EQ(currency_balance(second["id"], afn), 80.0);

  // A currency id that names no currency leaves nothing at all.
  const std::string before = money_rows();
  EXPECT_TRUE(refusal("create_account", {{"name", "Ghost"}, {"currencyId", 999}, {"initialBalance", 5}})
                  .starts_with("Failed to insert account: "));
  // Equal snapshots before and after show that the refused call left neither an account nor a seed
  // behind.
  EXPECT_EQ(money_rows(), before);

  const json all = answer("get_accounts", json::object());
  // Till, Spare, Coded and the two Twins make five; the duplicate code and Ghost added none.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]["name"], "Coded");  // by name
  // Reading one account must give the same JSON, field for field, as its creation answered.
  EXPECT_EQ(answer("get_account", {{"id", second["id"]}}), second);
  EXPECT_EQ(refusal("get_account", {{"id", 999}}), "Account not found");
}

TEST_F(AccountCommands, UpdateRecomputesTheStoredBalanceOnly) {
  const std::int64_t afn = currency_id("افغانی");
  const json account = create("Shop", afn, nullptr, 100);
  const std::int64_t id = account["id"];
  // Inserted past the commands, so the stored balance is still the initial 100 when the update
  // runs.
  run("INSERT INTO account_transactions (account_id, transaction_type, amount, currency, rate, total, "
      "transaction_date) VALUES (?, 'deposit', 40, 'افغانی', 1, 40, '2024-01-01')",
      db::params(id));
  const json updated = answer("update_account", {{"id", id},
                                                 {"name", "Shop 2"},
                                                 {"currencyId", nullptr},
                                                 {"coaCategoryId", nullptr},
                                                 {"accountCode", " "},
                                                 {"accountType", nullptr},
                                                 {"initialBalance", 150},
                                                 {"isActive", false},
                                                 {"notes", "n"}});
  // The new initial balance of 150 plus the deposit's total of 40. Adding only the change of the
  // initial balance to the stored 100 would give 150.
  EXPECT_EQ(updated["current_balance"], 190.0);
  EXPECT_EQ(updated["is_active"], false);
  EXPECT_EQ(updated["account_code"], nullptr);
  EXPECT_EQ(updated["currency_id"], nullptr);
  EXPECT_EQ(currency_balance(id, afn), 100.0);  // per-currency balances stay

  // The optional keys are left out here, so the refusal is about the id and not about the
  // arguments.
  EXPECT_EQ(refusal("update_account", {{"id", 999}, {"name", "x"}, {"initialBalance", 1}, {"isActive", true}}),
            "Account not found");
}

TEST_F(AccountCommands, DeleteLeavesForeignKeysToDecide) {
  const std::int64_t afn = currency_id("افغانی");
  const std::int64_t used = create("Used", afn)["id"];
  const std::int64_t spare = create("Spare", afn)["id"];
  // The line below names entry 1, so this insert has to be the first one into journal_entries.
  run("INSERT INTO journal_entries (entry_number, entry_date) VALUES ('J000001', '2024-01-01')");
  run("INSERT INTO journal_entry_lines (journal_entry_id, account_id, currency_id) VALUES (1, ?, ?)",
      db::params(used, afn));
  // An id that names no account still answers success.
  EXPECT_EQ(answer("delete_account", {{"id", 999}}), "Account deleted successfully");
  EXPECT_TRUE(refusal("delete_account", {{"id", used}}).starts_with("Failed to delete account: "));
  EXPECT_EQ(answer("delete_account", {{"id", spare}}), "Account deleted successfully");
  // Both accounts were seeded with 0, which made two rows. The refused deletion kept the seed of
  // the used account.
  EXPECT_EQ(count("account_currency_balances"), 1);  // the spare's seed went with it
}

TEST_F(AccountCommands, BalanceReaders) {
  const std::int64_t afn = currency_id("افغانی");
  const std::int64_t usd = currency_id("دالر");
  const std::int64_t id = create("Box", afn, nullptr, 10)["id"];
  // Direct inserts leave account_currency_balances at its seed of 10, which lets the checks below
  // tell figures computed from transactions from figures read as stored.
  run("INSERT INTO account_transactions (account_id, transaction_type, amount, currency, rate, total, "
      "transaction_date, notes) VALUES (?, 'deposit', 5, 'دالر', 2, 10, '2024-01-02', 'late'), "
      "(?, 'withdraw', 3, 'افغانی', 1, 3, '2024-01-01', 'early'), "
      "(?, 'deposit', 1, 'افغانی', 1, 1, '2024-01-02', 'late too')",
      db::params(id, id, id));
  // Both deposits carry the same transaction date, so their creation times are set by hand to
  // settle which of them is listed first.
  run("UPDATE account_transactions SET created_at = '2024-01-02 10:00:00' WHERE notes = 'late too'");
  run("UPDATE account_transactions SET created_at = '2024-01-02 09:00:00' WHERE notes = 'late'");

  // 10 initial + 10 + 1 deposited - 3 withdrawn = 18. The first deposit counts with its total, 5
  // at rate 2, and not with its amount, which would give 13.
  EXPECT_EQ(answer("get_account_balance", {{"accountId", id}}), 18.0);
  EXPECT_EQ(answer("get_account_balance", {{"accountId", 999}}), 0.0);
  const json transactions = answer("get_account_transactions", {{"accountId", id}});
  ASSERT_EQ(transactions.size(), 3u);
  EXPECT_EQ(transactions[0]["notes"], "late too");
  EXPECT_EQ(transactions[1]["notes"], "late");
  EXPECT_EQ(transactions[2]["notes"], "early");
  EXPECT_EQ(transactions[0]["is_full"], false);

  const json balances = answer("get_all_account_balances", {{"accountId", id}});
  ASSERT_EQ(balances.size(), 1u);
  EXPECT_EQ(balances[0]["balance"], 10.0);
  // The deposit in this currency exists only as a transaction. Without a balance row for the pair
  // the answer is 0, not a refusal.
  EXPECT_EQ(answer("get_account_balance_by_currency", {{"accountId", id}, {"currencyId", usd}}), 0.0);
  EXPECT_EQ(answer("get_account_balance_by_currency", {{"accountId", id}, {"currencyId", afn}}), 10.0);
}

TEST_F(AccountCommands, ReconcileComparesWithJournalLines) {
  const std::int64_t afn = currency_id("افغانی");
  const std::int64_t id = add_account("Plain");
  // Compared as text and not as parsed JSON, so the order of the keys and the ".0" of whole
  // numbers are fixed too. An account without journal lines reconciles as all zeros.
  EXPECT_EQ(ok("reconcile_account_balance",
               R"({"accountId":)" + std::to_string(id) + R"(,"currencyId":)" + std::to_string(afn) + "}"),
            R"({"account_balance":0.0,"account_id":)" + std::to_string(id) + R"(,"currency_id":)" +
                std::to_string(afn) +
                R"(,"difference":0.0,"is_balanced":true,"journal_balance":0.0,"journal_credits":0.0,)"
                R"("journal_debits":0.0})");

  run("INSERT INTO journal_entries (entry_number, entry_date) VALUES ('J000001', '2024-01-01')");
  run("INSERT INTO journal_entry_lines (journal_entry_id, account_id, currency_id, debit_amount, credit_amount) "
      "VALUES (1, ?, ?, 100, 0), (1, ?, ?, 0, 40)",
      db::params(id, afn, id, afn));
  struct Case {
    // The journal gives 100 - 40 = 60. A stored 60.005 is off by 0.005 and still counts as
    // balanced; 60.02 and 59.98 are off by 0.02, one up and one down, and do not.
    double stored;
    bool balanced;
  } cases[] = {{60.005, true}, {60.02, false}, {59.98, false}, {60, true}};
  for (const Case& c : cases) {
    // REPLACE overwrites the balance of the round before, so one account serves all the cases.
    run("REPLACE INTO account_currency_balances (account_id, currency_id, balance) VALUES (?, ?, ?)",
        db::params(id, afn, c.stored));
    const json r = answer("reconcile_account_balance", {{"accountId", id}, {"currencyId", afn}});
    EXPECT_EQ(r["journal_debits"], 100.0);
    EXPECT_EQ(r["journal_credits"], 40.0);
    EXPECT_EQ(r["journal_balance"], 60.0);
    EXPECT_EQ(r["is_balanced"], c.balanced) << c.stored;
  }
}

}  // namespace
}  // namespace korvel::accounts
