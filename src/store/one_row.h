#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "db/database.h"
#include "store/last_insert_id.h"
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

// Runs one write and its read-back in one retrying transaction scope (see
// Database::in_transaction), so that a failed read-back leaves nothing written, an
// answered row is one that stays stored, and a deadlock or lock wait time-out runs the
// pair again. A failure of the write, or of beginning or committing the scope, is
// `write_failed` and the cause.
template <class ReadBack>
auto write_then_read(db::Database& db, std::string_view sql, const db::Params& params, std::string_view write_failed,
                     ReadBack&& read_back) -> std::invoke_result_t<ReadBack&> {
  using Answer = std::invoke_result_t<ReadBack&>;
  return db.in_transaction(write_failed, [&](db::Transaction& scope) -> Answer {
    if (auto written = db.execute(sql, params); !written) return fail(std::string(write_failed) + written.error());
    auto row = read_back();
    if (!row) return row;
    if (auto committed = scope.commit(); !committed) return fail(std::string(write_failed) + committed.error());
    return row;
  });
}

// write_then_read for an INSERT whose values `prepare()` finds inside the scope, after
// the locks it takes, so that a value read from another row (a parent's level) is the one
// that stands when the row is stored; a failed `prepare` is answered as it is.
// `read_back(id)` reads the row by the id this insert gave it, never "the newest row that
// matches", which under several tills may be another till's. `id_failed` goes in front of
// a failed read of the id.
template <class Prepare, class ReadBack>
auto prepared_insert_then_read(db::Database& db, std::string_view sql, Prepare&& prepare, std::string_view write_failed,
                               std::string_view id_failed, ReadBack&& read_back)
    -> std::invoke_result_t<ReadBack&, std::int64_t> {
  using Answer = std::invoke_result_t<ReadBack&, std::int64_t>;
  return db.in_transaction(write_failed, [&](db::Transaction& scope) -> Answer {
    auto params = prepare();
    if (!params) return fail(std::move(params.error()));
    if (auto written = db.execute(sql, *params); !written) return fail(std::string(write_failed) + written.error());
    auto id = last_insert_id(db, id_failed);
    if (!id) return fail(std::move(id.error()));
    auto row = read_back(*id);
    if (!row) return row;
    if (auto committed = scope.commit(); !committed) return fail(std::string(write_failed) + committed.error());
    return row;
  });
}

// prepared_insert_then_read with the values known before the scope.
template <class ReadBack>
auto insert_then_read(db::Database& db, std::string_view sql, const db::Params& params, std::string_view write_failed,
                      std::string_view id_failed, ReadBack&& read_back)
    -> std::invoke_result_t<ReadBack&, std::int64_t> {
  return prepared_insert_then_read(
      db, sql, [&]() -> Result<db::Params> { return params; }, write_failed, id_failed, read_back);
}

// Locks the row of `table` (a constant of the caller) with the id until the scope ends,
// and answers whether there is one. An edit or delete takes the row that owns what it
// gives back (the entry, the sale, the purchase) first, before the accounts, so that two
// saves of one thing run one after the other and the second reads what the first stored.
// Failure `failed` and the cause.
Result<bool> lock_row(db::Database& db, std::string_view table, std::int64_t id, std::string_view failed);

// How lock_rows holds its rows: for update, or in share mode.
enum class RowLock { exclusive, shared };

// Locks the rows of `table` (a constant of the caller) with the ids until the scope
// ends, in id order, so two tills locking overlapping sets never wait for each other in
// a circle. None given, nothing locked. Failure `failed` and the cause.
//
// Share mode is for a write that makes a row refer to another: it takes the other this
// way first, and a delete locks its row for update before it counts what refers to it.
// One waits for the other, so either the delete counts the new row and refuses with its
// own text, or it goes first and the referring write finds nothing to refer to.
Result<void> lock_rows(db::Database& db, std::string_view table, std::span<const std::int64_t> ids, RowLock mode,
                       std::string_view failed);

// Deletes the row with the id in a retrying scope of its own; `done` is the answer
// whether or not a row had it.
Result<std::string> delete_by_id(db::Database& db, std::string_view sql, std::int64_t id, std::string_view failed,
                                 std::string_view done);

}  // namespace korvel::store
