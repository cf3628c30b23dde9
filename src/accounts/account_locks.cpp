#include "accounts/account_locks.h"

#include <set>
#include <string>

namespace korvel::accounts {

Result<void> lock_accounts(db::Database& db, std::span<const std::optional<std::int64_t>> ids) {
  std::set<std::int64_t> ordered;
  for (const auto& id : ids)
    if (id) ordered.insert(*id);
  if (ordered.empty()) return {};
  std::string list;
  db::Params params;
  for (const std::int64_t id : ordered) {
    list += list.empty() ? "?" : ", ?";
    params.emplace_back(id);
  }
  KORVEL_TRY_PREFIX(auto locked,
                    db.query("SELECT id FROM accounts WHERE id IN (" + list + ") ORDER BY id FOR UPDATE",
                             std::move(params), db::single<std::int64_t>()),
                    "Failed to fetch account: ");
  (void)locked;
  return {};
}

Result<void> lock_accounts(db::Database& db, std::initializer_list<std::optional<std::int64_t>> ids) {
  return lock_accounts(db, std::span<const std::optional<std::int64_t>>(ids.begin(), ids.size()));
}

}  // namespace korvel::accounts
