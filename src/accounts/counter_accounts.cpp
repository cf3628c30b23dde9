#include "accounts/counter_accounts.h"

#include <algorithm>
#include <utility>

#include "accounts/account_locks.h"

namespace korvel::accounts {
namespace {

using Counters = std::vector<std::optional<std::int64_t>>;

Result<Counters> find_counters(db::Database& db, std::initializer_list<std::string_view> sqls) {
  Counters found;
  for (const auto sql : sqls) {
    KORVEL_TRY_PREFIX(auto ids, db.query(sql, {}, db::single<std::int64_t>()), "Failed to find counter account: ");
    found.push_back(ids.empty() ? std::nullopt : std::optional<std::int64_t>(ids.front()));
  }
  return found;
}

// Locks the counters found under the lock that are not held yet. One above every id held
// keeps the one order and is locked in place. A lower one would be taken after higher
// ones that another till may be waiting for while it holds this one: the attempt starts
// again instead, and its first, ordered lock takes the counter.
Result<void> lock_found_now(db::Database& db, Counters& held, const Counters& found) {
  std::int64_t highest = 0;  // ids start at 1
  for (const auto& id : held)
    if (id && *id > highest) highest = *id;
  Counters fresh;
  for (const auto& id : found) {
    if (!id || std::ranges::find(held, id) != held.end()) continue;
    if (*id < highest)
      return db.start_again("Failed to lock counter account: another till changed the accounts meanwhile");
    fresh.push_back(id);
  }
  KORVEL_CHECK(lock_accounts(db, fresh));
  held.insert(held.end(), fresh.begin(), fresh.end());
  return {};
}

}  // namespace

Result<Counters> lock_with_counters(db::Database& db, std::initializer_list<std::optional<std::int64_t>> accounts,
                                    std::initializer_list<std::string_view> counter_sqls) {
  KORVEL_TRY(Counters counters, find_counters(db, counter_sqls));
  // The first locks in one statement, by id.
  Counters held(accounts);
  held.insert(held.end(), counters.begin(), counters.end());
  KORVEL_CHECK(lock_accounts(db, held));
  for (;;) {
    KORVEL_TRY(Counters again, find_counters(db, counter_sqls));
    if (again == counters) return counters;
    KORVEL_CHECK(lock_found_now(db, held, again));
    counters = std::move(again);
  }
}

}  // namespace korvel::accounts
