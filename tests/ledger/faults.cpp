/*
 * Builds two faults: a BEFORE trigger that makes one kind of write to one table fail, and a thread
 * that kills a connection by its id. A refusal is armed through the checker's connection, and
 * fired() has to be read before the next arm() empties the table of firings. A kill is aimed
 * through the app's connection, since CONNECTION_ID() names the connection that asks, and is sent
 * through the checker's.
 */
#include "ledger/faults.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "commands/dispatch.h"

namespace korvel::ledger {

namespace {

// The tables each family of commands writes; every family may post to the journal and
// move balances.
struct Family {
  const char* word;  // in the command's name
  std::vector<const char*> tables;
};
const std::vector<const char*> kMoneyTables{"account_transactions", "account_currency_balances", "accounts",
                                            "journal_entries", "journal_entry_lines"};
// The first word found wins, so the longer words stand first: "create_purchase_payment" also
// contains "purchase" and would otherwise get the purchase tables.
const Family kFamilies[] = {
    {"expense", {"expenses"}},
    {"purchase_payment", {"purchase_payments"}},
    {"purchase", {"purchases", "purchase_items", "purchase_additional_costs"}},
    {"sale_payment", {"sale_payments", "sales"}},
    {"sale", {"sales", "sale_items", "sale_payments", "sale_additional_costs", "sale_service_items"}},
    {"discount_code", {"sale_discount_codes"}},
};
constexpr std::array<const char*, 3> kEvents{"INSERT", "UPDATE", "DELETE"};
// One name serves every refusal, so arm() fails while an earlier trigger is still there.
constexpr const char* kTrigger = "ledger_injected_failure";

}  // namespace

RefusedWrite random_refusal(std::mt19937_64& rng, std::string_view command) {
  std::vector<const char*> tables = kMoneyTables;
  for (const auto& family : kFamilies)
    if (command.find(family.word) != std::string_view::npos) {
      tables.insert(tables.end(), family.tables.begin(), family.tables.end());
      // The family's own tables as often as the money tables.
      tables.insert(tables.end(), family.tables.begin(), family.tables.end());
      break;
    }
  // Repeated names act as weights: for "create_purchase" the list holds 5 + 3 + 3 = 11, and its
  // own tables come up 6 times in 11.
  const char* table = tables[rng() % tables.size()];
  return RefusedWrite(table, kEvents[rng() % kEvents.size()]);
}

// The table of firings comes before the trigger that writes to it. In the trigger the INSERT
// precedes the SIGNAL, which ends the body.
Result<void> RefusedWrite::arm(db::Database& checker) {
  // Aria is not transactional: the note of a firing outlives the rollback of the write.
  for (const char* sql : {"CREATE TABLE IF NOT EXISTS ledger_fault_firings (fired INT NOT NULL) ENGINE=Aria",
                          "DELETE FROM ledger_fault_firings"})
    if (auto done = checker.execute(sql); !done) return fail("arming " + describe() + ": " + done.error());
  // The names come from the fixed lists above.
  auto made = checker.execute(std::string("CREATE TRIGGER ") + kTrigger + " BEFORE " + event_ + " ON " + table_ +
                              " FOR EACH ROW BEGIN INSERT INTO ledger_fault_firings VALUES (1); "
                              "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected failure'; END");
  if (!made) return fail("arming " + describe() + ": " + made.error());
  return {};
}

Result<bool> RefusedWrite::fired(db::Database& checker) {
  KORVEL_TRY(auto count, checker.query("SELECT COUNT(*) FROM ledger_fault_firings", {}, db::single<std::int64_t>()));
  return !count.empty() && count.front() > 0;
}

Result<void> RefusedWrite::disarm(db::Database& checker) {
  auto dropped = checker.execute(std::string("DROP TRIGGER IF EXISTS ") + kTrigger);
  if (!dropped) return fail("disarming " + describe() + ": " + dropped.error());
  return {};
}

Result<KilledConnection> KilledConnection::aim(commands::AppState& app, std::chrono::microseconds delay) {
  auto answer = commands::dispatch_command(app, "db_query", R"j({"sql":"SELECT CONNECTION_ID()","params":[]})j");
  if (!answer) return fail("the app's connection id: " + answer.error());
  // With exceptions off, text that is no JSON parses to a discarded value, which the is_object()
  // test below turns into a failure.
  auto parsed = nlohmann::json::parse(*answer, nullptr, false);
  if (!parsed.is_object() || !parsed["rows"].is_array() || parsed["rows"].empty())
    return fail("the app's connection id: " + *answer);
  return KilledConnection(parsed["rows"][0][0].get<std::int64_t>(), delay);
}

// The thread uses both this object and `checker`, so both must last until finish(), which also has
// to come before destruction: destroying a joinable std::thread ends the program.
void KilledConnection::start(db::Database& checker) {
  thread_.emplace([this, &checker] {
    std::this_thread::sleep_for(delay_);
    // The id is the server's own number, read just before.
    (void)checker.execute("KILL CONNECTION " + std::to_string(id_));
  });
}

void KilledConnection::finish() {
  if (thread_ && thread_->joinable()) thread_->join();
}

}  // namespace korvel::ledger
