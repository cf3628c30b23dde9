/*
 * Runs the given account query without parameters and turns an empty result into an empty
 * optional, so that only a failed query is an error.
 */
#include "trade/sales/counter_accounts.h"

namespace korvel::trade {

Result<std::optional<std::int64_t>> find_counter_account(db::Database& db, std::string_view sql) {
  KORVEL_TRY_PREFIX(auto ids, db.query(sql, {}, db::single<std::int64_t>()), "Failed to find counter account: ");
  if (ids.empty()) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(ids.front());
}

}  // namespace korvel::trade
