/*
 * Locks rows by id and deletes a row by id, with the table name spliced into the statement and the
 * ids bound as parameters. The locks last only as long as the transaction around them, so both
 * lock functions belong inside a scope the caller has open. The delete opens and commits its own.
 */
#include "store/one_row.h"

#include <set>

namespace korvel::store {

Result<bool> lock_row(db::Database& db, std::string_view table, std::int64_t id, std::string_view failed) {
  KORVEL_TRY_PREFIX(auto rows,
                    db.query("SELECT id FROM " + std::string(table) + " WHERE id = ? FOR UPDATE", db::params(id),
                             db::single<std::int64_t>()),
                    failed);
  return !rows.empty();
}

Result<void> lock_rows(db::Database& db, std::string_view table, std::span<const std::int64_t> ids, RowLock mode,
                       std::string_view failed) {
  // The set sorts the ids and drops duplicates: 7, 3, 7 becomes 3, 7 with the list "?, ?".
  const std::set<std::int64_t> ordered(ids.begin(), ids.end());
  // IN () without values is a syntax error on the server, so an empty set must end here.
  if (ordered.empty()) return {};
  std::string list;
  db::Params params;
  for (const std::int64_t id : ordered) {
    list += list.empty() ? "?" : ", ?";
    params.emplace_back(id);
  }
  const std::string_view how = mode == RowLock::exclusive ? " FOR UPDATE" : " LOCK IN SHARE MODE";
  KORVEL_TRY_PREFIX(
      auto rows,
      db.query("SELECT id FROM " + std::string(table) + " WHERE id IN (" + list + ") ORDER BY id" + std::string(how),
               std::move(params), db::single<std::int64_t>()),
      failed);
  (void)rows;
  return {};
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
