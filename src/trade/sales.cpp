/*
 * Deletes a sale with one statement and opens no transaction of its own; the statement's result is
 * dropped unread, so only its failure is an error.
 */
#include "trade/sales.h"

#include "startup/locked_database.h"

namespace korvel::trade {

Result<std::string> delete_sale(db::DbState& state, std::int64_t id) {
  return startup::with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    KORVEL_TRY_PREFIX(auto deleted, db.execute("DELETE FROM sales WHERE id = ?", db::params(id)),
                      "Failed to delete sale: ");
    (void)deleted;
    return std::string("Sale deleted successfully");
  });
}

}  // namespace korvel::trade
