/*
 * Takes the chart-wide named lock through the database's scope-bound call, so callers have no
 * release to write.
 */
#include "store/category_tree_lock.h"

namespace korvel::store {
namespace {

// Longest wait for the lock, in seconds.
constexpr int kTreeLockSeconds = 20;

}  // namespace

Result<void> lock_category_tree(db::Database& db, std::string_view failed) {
  KORVEL_CHECK_PREFIX(db.lock_for_scope(kCategoryTreeLock, kTreeLockSeconds), failed);
  return {};
}

}  // namespace korvel::store
