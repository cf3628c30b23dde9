/*
 * Reads, creates, updates and deletes currency rows, and moves the base flag when a write claims
 * it. Creating and updating share one transaction helper, which clears the flag on other rows,
 * runs the caller's write, and commits only once the written row has been read back. Listing and
 * deleting need no such sequence and go through a single statement each.
 */
#include "accounts/currencies.h"

#include <optional>
#include <string_view>
#include <utility>

#include "db/record_row.h"
#include "store/last_insert_id.h"
#include "store/locked_database.h"
#include "store/one_row.h"

namespace korvel::accounts {
namespace {

using records::Currency;
using store::with_open_database;

constexpr std::string_view kSelectCurrency = "SELECT id, name, base, rate, created_at, updated_at FROM currencies ";

// `where` is appended to the select as it stands, so it must be a whole clause whose placeholders
// match `params`. An empty optional means the query worked but matched no row, which lets the
// caller choose the message; a failed query is an error instead.
Result<std::optional<Currency>> read_currency(db::Database& db, std::string_view where, db::Params params) {
  KORVEL_TRY_PREFIX(
      auto rows,
      db.query(std::string(kSelectCurrency) + std::string(where), std::move(params), db::as_record<Currency>()),
      "Failed to fetch currency: ");
  if (rows.empty()) return std::optional<Currency>{};
  return std::optional<Currency>(std::move(rows.front()));
}

// Clearing the other flags, the write and the read-back stand or fall together, so a
// refused write or a missing row leaves the base currency as it was.
template <class Write>
Result<Currency> write_currency(db::Database& db, bool base, std::string_view clear_sql, db::Params clear_params,
                                Write&& write, std::string_view none) {
  // The scope may run this body again after a lock conflict, so `clear_params` is passed without a
  // move and `write` must be callable more than once.
  return db.in_transaction("Failed to update base currencies: ", [&](db::Transaction& scope) -> Result<Currency> {
    // With `base` false no other row is touched, so taking the flag off the current base currency
    // leaves none flagged until another write sets it.
    if (base) {
      KORVEL_TRY_PREFIX(auto cleared, db.execute(clear_sql, clear_params), "Failed to update base currencies: ");
      (void)cleared;
    }
    KORVEL_TRY(auto found, write());
    // Returning before the commit also drops the clearing done above.
    if (!found) return fail(std::string(none));
    if (auto committed = scope.commit(); !committed)
      return fail("Failed to update base currencies: " + committed.error());
    return std::move(*found);
  });
}

}  // namespace

Result<std::vector<Currency>> get_currencies(db::DbState& state) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::vector<Currency>> {
    KORVEL_TRY_PREFIX(
        auto rows,
        db.query(std::string(kSelectCurrency) + "ORDER BY base DESC, name ASC", {}, db::as_record<Currency>()),
        "Failed to fetch currencies: ");
    return rows;
  });
}

Result<Currency> create_currency(db::DbState& state, std::string name, bool base, double rate) {
  return with_open_database(state, [&](db::Database& db) -> Result<Currency> {
    // The clearing runs before the insert, so it needs no WHERE: the new row does not exist yet
    // and gets its own flag from the INSERT.
    return write_currency(
        db, base, "UPDATE currencies SET base = 0", {},
        [&]() -> Result<std::optional<Currency>> {
          KORVEL_TRY_PREFIX(
              auto inserted,
              db.execute("INSERT INTO currencies (name, base, rate) VALUES (?, ?, ?)", db::params(name, base, rate)),
              "Failed to insert currency: ");
          (void)inserted;
          // Must follow the insert directly, before another insert on this connection changes the
          // id it reports.
          KORVEL_TRY(const std::int64_t id, store::last_insert_id(db, "Failed to fetch currency: "));
          return read_currency(db, "WHERE id = ?", db::params(id));
        },
        "Failed to retrieve created currency");
  });
}

Result<Currency> update_currency(db::DbState& state, std::int64_t id, std::string name, bool base, double rate) {
  return with_open_database(state, [&](db::Database& db) -> Result<Currency> {
    // The row's own flag is left out of the clearing because the UPDATE below sets it.
    return write_currency(
        db, base, "UPDATE currencies SET base = 0 WHERE id != ?", db::params(id),
        [&]() -> Result<std::optional<Currency>> {
          KORVEL_TRY_PREFIX(auto changed,
                            db.execute("UPDATE currencies SET name = ?, base = ?, rate = ?, "
                                       "updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                                       db::params(name, base, rate, id)),
                            "Failed to update currency: ");
          (void)changed;
          // An UPDATE that matches no row is not an error, so the read-back is what detects an
          // unknown id. Updating a missing id 9 as base clears the other flags, changes nothing,
          // finds no row here, and the whole transaction is dropped.
          return read_currency(db, "WHERE id = ?", db::params(id));
        },
        "Failed to retrieve updated currency");
  });
}

Result<std::string> delete_currency(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) -> Result<std::string> {
    return store::delete_by_id(db, "DELETE FROM currencies WHERE id = ?", id,
                               "Failed to delete currency: ", "Currency deleted successfully");
  });
}

}  // namespace korvel::accounts
