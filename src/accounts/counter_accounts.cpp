#include "accounts/counter_accounts.h"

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

}  // namespace

Result<Counters> lock_with_counters(db::Database& db, std::initializer_list<std::optional<std::int64_t>> accounts,
                                    std::initializer_list<std::string_view> counter_sqls) {
  KORVEL_TRY(Counters counters, find_counters(db, counter_sqls));
  // The first locks in one statement, by id.
  Counters first(accounts);
  first.insert(first.end(), counters.begin(), counters.end());
  KORVEL_CHECK(lock_accounts(db, first));
  for (;;) {
    KORVEL_TRY(Counters again, find_counters(db, counter_sqls));
    if (again == counters) return counters;
    Counters found_now;
    for (std::size_t i = 0; i < again.size(); ++i)
      if (again[i] != counters[i]) found_now.push_back(again[i]);
    KORVEL_CHECK(lock_accounts(db, found_now));
    counters = std::move(again);
  }
}

}  // namespace korvel::accounts
