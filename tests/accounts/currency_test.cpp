// Currencies with their one base flag, and dated exchange rates.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "accounts/money_fixture.h"

namespace korvel::accounts {
namespace {

using nlohmann::json;

// Exercises the currency commands, where at most one currency may hold the base flag whatever
// fails, and the exchange rates, which are looked up by pair and date. answer() parses a success,
// error() returns the text of a refusal, and bases() reads the flags straight from the table. In
// the first test each step builds on the one before: the flag passes to EUR, stays there through
// the refusals, is taken off and returns to the first currency.
class CurrencyTest : public test::MoneyTest {
 protected:
  json answer(std::string_view name, const json& args) { return json::parse(ok(name, args.dump())); }
  // An unexpected success comes back as "answered ...", which matches none of the expected
  // messages and shows in the failure what the command said.
  std::string error(std::string_view name, const json& args) {
    auto result = call(name, args.dump());
    return result ? "answered " + *result : result.error();
  }
  // A list and not a single name, so that a second flag left behind would fail the comparison.
  std::vector<std::string> bases() {
    auto rows = db().query("SELECT name FROM currencies WHERE base = 1 ORDER BY id", {}, db::single<std::string>());
    return rows.value_or(std::vector<std::string>{});
  }
};

TEST_F(CurrencyTest, OneBaseFlagAndRefusalsKeepTheOldOne) {
  const json listed = answer("get_currencies", json::object());
  ASSERT_EQ(listed.size(), 5u);
  // The base currency leads the list; further down EUR takes this place once it holds the flag.
  EXPECT_EQ(listed[0]["name"], "افغانی");
  EXPECT_EQ(listed[0]["base"], true);

  const json euro = answer("create_currency", {{"name", "EUR"}, {"base", true}, {"rate", 1.5}});
  EXPECT_EQ(euro["base"], true);
  EXPECT_EQ(euro["rate"], 1.5);
  EXPECT_EQ(bases(), std::vector<std::string>{"EUR"});
  EXPECT_EQ(answer("get_currencies", json::object())[0]["name"], "EUR");

  const std::string before = money_rows();
  struct Case {
    const char* command;
    json args;
    std::string error_start;
  } cases[] = {
      {"create_currency", {{"name", "دالر"}, {"base", true}, {"rate", 1}}, "Failed to insert currency: "},
      {"update_currency",
       {{"id", 999}, {"name", "X"}, {"base", true}, {"rate", 1}},
       "Failed to retrieve updated currency"},
      {"update_currency", {{"id", 1}, {"name", "دالر"}, {"base", true}, {"rate", 1}}, "Failed to update currency: "},
  };
  // Each call asks for the base flag and then fails, on a taken name or on an unknown id. EUR must
  // still hold the flag afterwards, so taking it away has to be undone with the rest. The streamed
  // error() runs the command a second time, but only when the check fails.
  for (const Case& c : cases) {
    EXPECT_TRUE(error(c.command, c.args).starts_with(c.error_start)) << error(c.command, c.args);
  }
  // Placed after EUR was created; the steps that follow the refused insert only update and read.
  refuse("INSERT", "currencies");
  EXPECT_EQ(error("create_currency", {{"name", "GBP"}, {"base", true}, {"rate", 1}}),
            "Failed to insert currency: " + std::string(kRefused));
  EXPECT_EQ(money_rows(), before);
  EXPECT_EQ(bases(), std::vector<std::string>{"EUR"});

  // Taking the flag off the base currency leaves none; the list is then by name.
  const json plain = answer("update_currency", {{"id", euro["id"]}, {"name", "EUR"}, {"base", false}, {"rate", 2}});
  EXPECT_EQ(plain["base"], false);
  EXPECT_TRUE(bases().empty());
  EXPECT_EQ(answer("get_currencies", json::object())[0]["name"], "EUR");  // Latin letters sort first
  const json afn = answer("update_currency", {{"id", 1}, {"name", "افغانی"}, {"base", true}, {"rate", 1}});
  EXPECT_EQ(bases(), std::vector<std::string>{"افغانی"});
  EXPECT_EQ(afn["id"], 1);
}

TEST_F(CurrencyTest, DeleteIsRefusedOnlyByReferences) {
  // The account refers to the currency, and that reference is what bars the deletion.
  add_account("Held", std::nullopt, 0, currency_id("دالر"));
  EXPECT_TRUE(error("delete_currency", {{"id", currency_id("دالر")}}).starts_with("Failed to delete currency: "));
  EXPECT_EQ(answer("delete_currency", {{"id", 999}}), "Currency deleted successfully");
  // The base flag gives no protection: nothing refers to this currency, so it can go, and 5 - 1 =
  // 4 remain.
  EXPECT_EQ(answer("delete_currency", {{"id", currency_id("افغانی")}}), "Currency deleted successfully");
  EXPECT_EQ(count("currencies"), 4);
}

TEST_F(CurrencyTest, ExchangeRatesByDate) {
  const std::int64_t usd = currency_id("دالر");
  const std::int64_t afn = currency_id("افغانی");
  const json first = answer("create_exchange_rate",
                            {{"fromCurrencyId", usd}, {"toCurrencyId", afn}, {"rate", 1.5}, {"date", "2024-01-10"}});
  EXPECT_EQ(first["rate"], 1.5);
  EXPECT_EQ(first["date"], "2024-01-10");
  answer("create_exchange_rate",
         {{"fromCurrencyId", usd}, {"toCurrencyId", afn}, {"rate", 1.6}, {"date", "2024-02-10"}});
  // A second rate for the same pair and date adds a row and replaces nothing, which is why the
  // history below has three.
  const json twin = answer("create_exchange_rate",
                           {{"fromCurrencyId", usd}, {"toCurrencyId", afn}, {"rate", 1.7}, {"date", "2024-02-10"}});
  EXPECT_EQ(twin["rate"], 1.7);  // the newest of the pair and date

  struct Case {
    json date;
    // The rate in force is the latest one dated no later than the day asked for: 2024-02-01 lies
    // between the two dates and gets 1.5. A day before the first rate gets 1.0 and no refusal.
    double rate;
  } cases[] = {{"2024-02-01", 1.5}, {"2024-01-01", 1.0}, {"", 1.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(answer("get_exchange_rate", {{"fromCurrencyId", usd}, {"toCurrencyId", afn}, {"date", c.date}}), c.rate)
        << c.date;
  }
  // Two rows share the latest date, and the check leaves open which of them is taken.
  const double latest = answer("get_exchange_rate", {{"fromCurrencyId", usd}, {"toCurrencyId", afn}});
  EXPECT_TRUE(latest == 1.6 || latest == 1.7) << latest;
  // Rates are not inverted: only the other direction is stored, so the answer is 1.0 and not 1 /
  // 1.6.
  EXPECT_EQ(answer("get_exchange_rate", {{"fromCurrencyId", afn}, {"toCurrencyId", usd}, {"date", nullptr}}), 1.0);

  const json history = answer("get_exchange_rate_history", {{"fromCurrencyId", usd}, {"toCurrencyId", afn}});
  ASSERT_EQ(history.size(), 3u);
  // The history runs from the newest date to the oldest.
  EXPECT_EQ(history[2]["date"], "2024-01-10");
  EXPECT_EQ(answer("get_exchange_rate_history", {{"fromCurrencyId", afn}, {"toCurrencyId", usd}}), json::array());
  EXPECT_TRUE(
      error("create_exchange_rate", {{"fromCurrencyId", 999}, {"toCurrencyId", afn}, {"rate", 1}, {"date", "x"}})
          .starts_with("Failed to insert exchange rate: "));
}

}  // namespace
}  // namespace korvel::accounts
