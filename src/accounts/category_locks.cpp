#include "accounts/category_locks.h"

#include <string>

namespace korvel::accounts {
namespace {

constexpr std::string_view kTreeLock = "korvel_coa_tree";
constexpr int kTreeLockSeconds = 20;

}  // namespace

Result<void> lock_category_tree(db::Database& db, std::string_view failed) {
  KORVEL_CHECK_PREFIX(db.lock_for_scope(kTreeLock, kTreeLockSeconds), failed);
  return {};
}

Result<void> share_category(db::Database& db, std::optional<std::int64_t> id, std::string_view failed) {
  if (!id) return {};
  // A category that is not there is left to the write's foreign key to refuse.
  KORVEL_TRY_PREFIX(auto shared,
                    db.query("SELECT id FROM coa_categories WHERE id = ? LOCK IN SHARE MODE", db::params(*id),
                             db::single<std::int64_t>()),
                    failed);
  (void)shared;
  return {};
}

}  // namespace korvel::accounts
