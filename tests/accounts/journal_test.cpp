// Journal entry commands: numbering and balances of a manual entry, replacing lines
// (the same lines again change nothing), reading, and failures that leave nothing.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "accounts/money_fixture.h"

namespace korvel::accounts {
namespace {

using nlohmann::json;

class JournalTest : public test::MoneyTest {
 protected:
  void SetUp() override {
    MoneyTest::SetUp();
    afn = currency_id("افغانی");
    usd = currency_id("دالر");
    a = add_account("A");
    b = add_account("B");
  }
  json lines_of(double amount) {
    return json::array({json::array({a, afn, amount, 0, 1, "debit"}), json::array({b, afn, 0, amount, 1, nullptr})});
  }
  Result<std::string> create(const json& lines) {
    return call("create_journal_entry",
                json({{"entryDate", "2024-02-03"}, {"description", "d"}, {"referenceType", "manual"}, {"lines", lines}})
                    .dump());
  }
  Result<std::string> update(std::int64_t id, const json& lines) {
    return call("update_journal_entry", json({{"entryId", id}, {"newLines", lines}}).dump());
  }
  // The lines as stored, without their ids and times.
  std::string stored_lines() {
    return one<std::string>(
        "SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', account_id, currency_id, debit_amount, credit_amount, "
        "exchange_rate, base_amount, IFNULL(description, '-')) ORDER BY id), '') FROM journal_entry_lines");
  }
  std::int64_t afn = 0, usd = 0, a = 0, b = 0;
};

TEST_F(JournalTest, CreateNumbersAndApplies) {
  const json first = json::parse(create(lines_of(100)).value());
  EXPECT_EQ(first["entry_number"], "J000001");
  EXPECT_EQ(first["reference_type"], "manual");
  EXPECT_EQ(first["reference_id"], nullptr);
  EXPECT_EQ(json::parse(create(json::array()).value())["entry_number"], "J000002");
  EXPECT_EQ(currency_balance(a, afn), 100.0);
  EXPECT_EQ(currency_balance(b, afn), -100.0);
  EXPECT_EQ(count("account_transactions"), 0);

  const json detail = json::parse(ok("get_journal_entry", json({{"id", first["id"]}}).dump()));
  ASSERT_EQ(detail.size(), 2u);
  EXPECT_EQ(detail[0], first);
  ASSERT_EQ(detail[1].size(), 2u);
  EXPECT_EQ(detail[1][0]["description"], "debit");
  EXPECT_EQ(detail[1][1]["description"], nullptr);
  EXPECT_EQ(detail[1][1]["base_amount"], 100.0);
  EXPECT_EQ(json::parse(ok("get_journal_entry", R"({"id":2})"))[1], json::array());
  EXPECT_EQ(call("get_journal_entry", R"({"id":99})").error(), "Journal entry not found");
}

TEST_F(JournalTest, UpdateLeavesWhatCreatingTheLinesAnewWould) {
  const std::int64_t id = json::parse(create(lines_of(100)).value())["id"];
  const std::string created = stored_lines();

  // The same lines, once or twice: nothing moves and no transaction appears.
  for (int round = 0; round < 2; ++round) {
    const json updated = json::parse(update(id, lines_of(100)).value());
    EXPECT_EQ(updated["entry_number"], "J000001");
    EXPECT_EQ(stored_lines(), created);
    EXPECT_EQ(currency_balance(a, afn), 100.0);
    EXPECT_EQ(currency_balance(b, afn), -100.0);
    EXPECT_EQ(count("account_transactions"), 0);
  }

  // Other lines: the old ones are undone, the new applied (a debit and a credit on one line act by the debit).
  ASSERT_TRUE(update(id, json::array({json::array({a, usd, 50, 30, 2, nullptr})})));
  EXPECT_EQ(stored_lines(), std::to_string(a) + "|" + std::to_string(usd) + "|50|30|2|100|-");
  EXPECT_EQ(currency_balance(a, afn), 0.0);
  EXPECT_EQ(currency_balance(b, afn), 0.0);
  EXPECT_EQ(currency_balance(a, usd), 50.0);

  // No lines: every line undone and gone.
  ASSERT_TRUE(update(id, json::array()));
  EXPECT_EQ(stored_lines(), "");
  EXPECT_EQ(currency_balance(a, usd), 0.0);

  EXPECT_EQ(update(999, json::array()).error(), "Failed to retrieve updated journal entry");
  EXPECT_TRUE(update(999, lines_of(1)).error().starts_with("Failed to insert journal entry line: "));
}

TEST_F(JournalTest, PagesNewestDateFirst) {
  // 25 entries over five dates, stored out of date order.
  for (int i = 0; i < 25; ++i) {
    run("INSERT INTO journal_entries (entry_number, entry_date) VALUES (?, ?)",
        db::params("E" + std::to_string(i), "2024-01-0" + std::to_string(1 + (i * 3) % 5)));
  }
  const json page2 = json::parse(ok("get_journal_entries", R"({"page":2,"perPage":10})"));
  EXPECT_EQ(page2["total"], 25);
  EXPECT_EQ(page2["total_pages"], 3);
  EXPECT_EQ(page2["page"], 2);
  EXPECT_EQ(page2["per_page"], 10);
  ASSERT_EQ(page2["items"].size(), 10u);
  // Ten entries on each of the two newest dates come first; page 2 starts at the next ones.
  EXPECT_EQ(page2["items"][0]["entry_date"], "2024-01-03");
  for (std::size_t i = 1; i < page2["items"].size(); ++i) {
    const json& prev = page2["items"][i - 1];
    const json& item = page2["items"][i];
    EXPECT_TRUE(prev["entry_date"] > item["entry_date"] ||
                (prev["entry_date"] == item["entry_date"] && prev["id"] > item["id"]));
  }
  EXPECT_EQ(json::parse(ok("get_journal_entries", R"({"page":3,"perPage":10})"))["items"].size(), 5u);
  for (const char* args : {R"({"page":0,"perPage":10})", R"({"page":1,"perPage":0})"})
    EXPECT_EQ(call("get_journal_entries", args).error(),
              "Failed to fetch journal entries: page and perPage must be at least 1");
}

TEST_F(JournalTest, FailuresLeaveNothing) {
  const std::int64_t id = json::parse(create(lines_of(100)).value())["id"];
  const std::string before = money_rows();

  // A line on an account that does not exist, after a good one.
  const json bad = json::array({json::array({a, afn, 5, 0, 1, nullptr}), json::array({999, afn, 0, 5, 1, nullptr})});
  EXPECT_TRUE(create(bad).error().starts_with("Failed to insert journal entry line: "));
  EXPECT_TRUE(update(id, bad).error().starts_with("Failed to insert journal entry line: "));
  EXPECT_EQ(money_rows(), before);

  refuse("UPDATE", "account_currency_balances");
  EXPECT_EQ(create(lines_of(7)).error(), "Failed to update account currency balance: " + std::string(kRefused));
  EXPECT_EQ(update(id, lines_of(7)).error(), "Failed to update account currency balance: " + std::string(kRefused));
  EXPECT_EQ(money_rows(), before);
}

}  // namespace
}  // namespace korvel::accounts
