/*
 * Reads and writes rows of the deductions table through a db::DbState that the caller owns.
 * Single-row and per-employee work runs in a lambda given to with_open_database, while the paged
 * read hands the state to store::locked_page. Values travel as bound parameters beside fixed SQL
 * text, and rows come back through one mapper that pairs columns with fields by position. An
 * insert or update is followed by a read of the same row within the same lambda, so the caller
 * gets what the table holds, timestamps included. No statement here reads or changes a salary.
 */
#include "staff/deductions.h"

#include <array>
#include <string>
#include <utility>

#include "store/locked_database.h"
#include "store/one_row.h"
#include "store/paged_list.h"

namespace korvel::staff {
namespace {

using records::Deduction;
using store::with_open_database;

// Every read but the read-back of a new deduction gives a NULL year or month their defaults.
#define KORVEL_DEDUCTION_COLUMNS                                                                                \
  "id, employee_id, COALESCE(year, 1403) as year, COALESCE(month, 'حمل') as month, currency, rate, amount, " \
  "created_at, updated_at"

// Stops at the table name without a trailing space, because read_list appends a tail that brings
// its own.
constexpr std::string_view kSelect = "SELECT " KORVEL_DEDUCTION_COLUMNS " FROM deductions";
constexpr std::string_view kSelectById = "SELECT " KORVEL_DEDUCTION_COLUMNS " FROM deductions WHERE id = ?";
// Needs no defaults: create_deduction binds a year and a month that cannot be absent. The column
// order still has to match map_deduction.
constexpr std::string_view kSelectCreated =
    "SELECT id, employee_id, year, month, currency, rate, amount, created_at, updated_at FROM deductions "
    "WHERE id = ?";
constexpr std::string_view kFetchFailed = "Failed to fetch deduction: ";
constexpr std::string_view kListFailed = "Failed to fetch deductions: ";

// A column name cannot be bound to a ?, so the names a sort may use are spelled out. Keep the size
// equal to the entries: a 7 with six names would add an empty name at the end.
constexpr std::array<std::string_view, 6> kSortColumns = {"year", "rate", "month", "amount", "currency", "created_at"};

// Searched in the currency, the month name and the year as text.
constexpr store::PagedList kDeductions = {
    .table = "deductions",
    .columns = KORVEL_DEDUCTION_COLUMNS,
    .filter = "WHERE (currency LIKE ? OR month LIKE ? OR CAST(year AS CHAR) LIKE ?)",
    .filter_slots = 3,
    .sort_columns = kSortColumns,
    .default_order = "ORDER BY year DESC, month DESC, created_at DESC",
    .noun = "deductions",
};

// Member pointers carry no column names, so this order must equal that of the SELECT lists above.
// Exchanging rate and amount in one place only would still compile and swap the two values.
const auto map_deduction = db::columns<Deduction>(
    &Deduction::id, &Deduction::employee_id, &Deduction::year, &Deduction::month, &Deduction::currency,
    &Deduction::rate, &Deduction::amount, db::stamp(&Deduction::created_at), db::stamp(&Deduction::updated_at));

// Joins kSelect and `tail` into one statement, so " WHERE employee_id = ?" gives "... FROM
// deductions WHERE employee_id = ?". The tail must start with a space and hold one ? for each
// entry of `params`, in the same order. Call it with the database that with_open_database
// supplies. A failed query returns early with the kListFailed prefix.
Result<std::vector<Deduction>> read_list(db::Database& db, std::string_view tail, db::Params params) {
  KORVEL_TRY_PREFIX(auto rows, db.query(std::string(kSelect) + std::string(tail), std::move(params), map_deduction),
                    kListFailed);
  return rows;
}

}  // namespace

Result<Deduction> get_deduction(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) {
    return store::read_one(db, kSelectById, db::params(id), map_deduction, kFetchFailed, "Deduction not found");
  });
}

Result<records::PaginatedResponse<Deduction>> get_deductions(db::DbState& state, std::int64_t page,
                                                             std::int64_t per_page,
                                                             const std::optional<std::string>& search,
                                                             const std::optional<std::string>& sort_by,
                                                             const std::optional<std::string>& sort_order) {
  // The braces fill the request by position. page and per_page share a type, as do the three
  // optionals, so a mix-up in their order would compile.
  return store::locked_page(state, kDeductions, {page, per_page, search, sort_by, sort_order}, map_deduction);
}

Result<std::vector<Deduction>> get_deductions_by_employee(db::DbState& state, std::int64_t employee_id) {
  return with_open_database(state, [&](db::Database& db) {
    return read_list(db, " WHERE employee_id = ? ORDER BY year DESC, month DESC, created_at DESC",
                     db::params(employee_id));
  });
}

Result<std::vector<Deduction>> get_deductions_by_employee_year_month(db::DbState& state, std::int64_t employee_id,
                                                                     std::int32_t year, std::string month) {
  return with_open_database(state, [&](db::Database& db) {
    // With year and month fixed by the WHERE, only created_at is left to order by.
    return read_list(db, " WHERE employee_id = ? AND year = ? AND month = ? ORDER BY created_at DESC",
                     db::params(employee_id, year, month));
  });
}

Result<Deduction> create_deduction(db::DbState& state, std::int64_t employee_id, std::int32_t year, std::string month,
                                   std::string currency, double rate, double amount) {
  return with_open_database(state, [&](db::Database& db) {
    // The column list omits id and both timestamps, so the table supplies them and the read-back
    // is how the caller learns them.
    return store::insert_then_read(
        db, "INSERT INTO deductions (employee_id, year, month, currency, rate, amount) VALUES (?, ?, ?, ?, ?, ?)",
        db::params(employee_id, year, month, currency, rate, amount), "Failed to insert deduction: ", kFetchFailed,
        [&](std::int64_t id) {
          return store::read_one(db, kSelectCreated, db::params(id), map_deduction, kFetchFailed,
                                 "Failed to retrieve created deduction");
        });
  });
}

Result<Deduction> update_deduction(db::DbState& state, std::int64_t id, std::int64_t employee_id, std::int32_t year,
                                   std::string month, std::string currency, double rate, double amount) {
  return with_open_database(state, [&](db::Database& db) {
    // `id` is bound last because its ? stands in the WHERE, after the six SET values. An UPDATE
    // that matches no row is not an SQL error, so an unknown id is left for the read-back to
    // report.
    return store::write_then_read(db,
                                  "UPDATE deductions SET employee_id = ?, year = ?, month = ?, currency = ?, rate = ?, "
                                  "amount = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                                  db::params(employee_id, year, month, currency, rate, amount, id),
                                  "Failed to update deduction: ", [&] {
                                    return store::read_one(db, kSelectById, db::params(id), map_deduction, kFetchFailed,
                                                           "Failed to retrieve updated deduction");
                                  });
  });
}

Result<std::string> delete_deduction(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) {
    return store::delete_by_id(db, "DELETE FROM deductions WHERE id = ?", id,
                               "Failed to delete deduction: ", "Deduction deleted successfully");
  });
}

}  // namespace korvel::staff
