/*
 * Reads at most one currency flagged as base, and keeps an empty result apart from a failed read.
 */
#include "store/base_currency.h"

namespace korvel::store {

Result<std::optional<std::int64_t>> base_currency_id(db::Database& db) {
  KORVEL_TRY_PREFIX(auto base,
                    db.query("SELECT id FROM currencies WHERE base = 1 LIMIT 1", {}, db::single<std::int64_t>()),
                    "Failed to get base currency: ");
  if (base.empty()) return std::optional<std::int64_t>();
  return base.front();
}

}  // namespace korvel::store
