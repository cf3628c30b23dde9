/*
 * Collects the account ids that are present and takes exclusive locks on their rows through
 * store::lock_rows.
 */
#include "accounts/account_locks.h"

#include <vector>

#include "store/one_row.h"

namespace korvel::accounts {

Result<void> lock_accounts(db::Database& db, std::span<const std::optional<std::int64_t>> ids) {
  std::vector<std::int64_t> given;
  // An empty optional stands for an account the write doesn't have and is skipped; the rest keep
  // the caller's order and any duplicates.
  for (const auto& id : ids)
    if (id) given.push_back(*id);
  return store::lock_rows(db, "accounts", given, store::RowLock::exclusive, "Failed to fetch account: ");
}

Result<void> lock_accounts(db::Database& db, std::initializer_list<std::optional<std::int64_t>> ids) {
  return lock_accounts(db, std::span<const std::optional<std::int64_t>>(ids.begin(), ids.size()));
}

}  // namespace korvel::accounts
