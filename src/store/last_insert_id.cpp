/*
 * Asks the server for the connection's last generated id, so it must run on the inserting
 * connection before another INSERT.
 */
#include "store/last_insert_id.h"

#include <string>

namespace korvel::store {

Result<std::int64_t> last_insert_id(db::Database& db, std::string_view failed, std::string_view missing) {
  KORVEL_TRY_PREFIX(auto ids, db.query("SELECT LAST_INSERT_ID()", {}, db::single<std::int64_t>()), failed);
  // LAST_INSERT_ID() is 0 while the connection has generated no id, so 0 is never answered as a
  // row id.
  if (ids.empty() || ids.front() == 0) return fail(std::string(missing));
  return ids.front();
}

}  // namespace korvel::store
