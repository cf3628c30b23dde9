#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "db/database.h"
#include "util/result.h"

namespace korvel::store {

// The first row `sql` reads with `params`: `failed` and the cause when the read fails,
// `missing` when no row comes back.
template <class Mapping>
auto read_one(db::Database& db, std::string_view sql, db::Params params, const Mapping& map, std::string_view failed,
              std::string_view missing)
    -> Result<typename std::invoke_result_t<const Mapping&, const db::Row&>::value_type> {
  KORVEL_TRY_PREFIX(auto rows, db.query(sql, std::move(params), map), failed);
  if (rows.empty()) return fail(std::string(missing));
  return std::move(rows.front());
}

// Runs one write and its read-back in one transaction scope, so that a failed read-back
// leaves nothing written and an answered row is one that stays stored. A failure of the
// write, or of beginning or committing the scope, is `write_failed` and the cause.
template <class ReadBack>
auto write_then_read(db::Database& db, std::string_view sql, db::Params params, std::string_view write_failed,
                     ReadBack&& read_back) -> std::invoke_result_t<ReadBack&> {
  auto prefixed = [&](const std::string& cause) { return fail(std::string(write_failed) + cause); };
  auto scope = db.begin();
  if (!scope) return prefixed(scope.error());
  if (auto written = db.execute(sql, std::move(params)); !written) return prefixed(written.error());
  auto row = read_back();
  if (!row) return row;
  if (auto committed = scope->commit(); !committed) return prefixed(committed.error());
  return row;
}

// Deletes the row with the id; `done` is the answer whether or not a row had it.
Result<std::string> delete_by_id(db::Database& db, std::string_view sql, std::int64_t id, std::string_view failed,
                                 std::string_view done);

}  // namespace korvel::store
