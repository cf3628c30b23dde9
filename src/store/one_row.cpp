#include "store/one_row.h"

namespace korvel::store {

Result<bool> lock_row(db::Database& db, std::string_view table, std::int64_t id, std::string_view failed) {
  KORVEL_TRY_PREFIX(auto rows,
                    db.query("SELECT id FROM " + std::string(table) + " WHERE id = ? FOR UPDATE", db::params(id),
                             db::single<std::int64_t>()),
                    failed);
  return !rows.empty();
}

Result<std::string> delete_by_id(db::Database& db, std::string_view sql, std::int64_t id, std::string_view failed,
                                 std::string_view done) {
  return db.in_transaction(failed, [&](db::Transaction& scope) -> Result<std::string> {
    KORVEL_TRY_PREFIX(auto deleted, db.execute(sql, db::params(id)), failed);
    (void)deleted;
    KORVEL_CHECK_PREFIX(scope.commit(), failed);
    return std::string(done);
  });
}

}  // namespace korvel::store
