#include "store/one_row.h"

namespace korvel::store {

Result<std::string> delete_by_id(db::Database& db, std::string_view sql, std::int64_t id, std::string_view failed,
                                 std::string_view done) {
  KORVEL_TRY_PREFIX(auto deleted, db.execute(sql, db::params(id)), failed);
  (void)deleted;
  return std::string(done);
}

}  // namespace korvel::store
