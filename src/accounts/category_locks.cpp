#include "accounts/category_locks.h"

namespace korvel::accounts {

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
