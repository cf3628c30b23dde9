/*
 * Stores and reads salaries, where the amount and its deductions are two separate numbers that are
 * never netted here: 500 with deductions of 50 comes back as 500 and 50, not 450. The deductions
 * figure is whatever the caller passes and is not summed from the deductions table. Lookups and
 * writes run inside with_open_database and share one row mapper with the paged read. Creating or
 * updating a salary ends with a read of that row, which becomes the answer.
 */
#include "staff/salaries.h"

#include <array>
#include <utility>

#include "store/locked_database.h"
#include "store/one_row.h"
#include "store/paged_list.h"

namespace korvel::staff {
namespace {

using records::Salary;
using store::with_open_database;

// COALESCE turns a NULL deductions value into 0, and the "as deductions" keeps the column's plain
// name.
constexpr std::string_view kSelectById =
    "SELECT id, employee_id, year, month, amount, COALESCE(deductions, 0) as deductions, notes, created_at, "
    "updated_at FROM salaries WHERE id = ?";
// The read-back of a new salary reads the deductions as stored.
constexpr std::string_view kSelectCreated =
    "SELECT id, employee_id, year, month, amount, deductions, notes, created_at, updated_at FROM salaries "
    "WHERE id = ?";
constexpr std::string_view kFetchFailed = "Failed to fetch salary: ";

// The names carry no "s." prefix, though the list below reads the table under that alias; its
// alias_on_sort setting covers the difference. deductions is not offered for sorting.
constexpr std::array<std::string_view, 4> kSortColumns = {"year", "month", "amount", "created_at"};

// Searched in the year as text, the month name and the employee's full name.
constexpr store::PagedList kSalaries = {
    .table = "salaries",
    .alias = "s",
    .columns =
        "s.id, s.employee_id, s.year, s.month, s.amount, COALESCE(s.deductions, 0) as deductions, s.notes, "
        "s.created_at, s.updated_at",
    .filter =
        "WHERE (CAST(s.year AS CHAR) LIKE ? OR s.month LIKE ? OR "
        "s.employee_id IN (SELECT id FROM employees WHERE full_name LIKE ?))",
    .filter_slots = 3,
    .sort_columns = kSortColumns,
    .alias_on_sort = true,
    .default_order = "ORDER BY s.year DESC, s.month DESC",
    .noun = "salaries",
};

// Works for the plain and the "s."-prefixed SELECT lists alike, since fields are matched by
// position and not by name. Each of those lists must keep these nine columns in this order.
const auto map_salary = db::columns<Salary>(&Salary::id, &Salary::employee_id, &Salary::year, &Salary::month,
                                            &Salary::amount, &Salary::deductions, &Salary::notes,
                                            db::stamp(&Salary::created_at), db::stamp(&Salary::updated_at));

}  // namespace

Result<Salary> get_salary(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) {
    return store::read_one(db, kSelectById, db::params(id), map_salary, kFetchFailed, "Salary not found");
  });
}

Result<records::PaginatedResponse<Salary>> get_salaries(db::DbState& state, std::int64_t page, std::int64_t per_page,
                                                        const std::optional<std::string>& search,
                                                        const std::optional<std::string>& sort_by,
                                                        const std::optional<std::string>& sort_order) {
  // The employee's name is matched by a subquery in the list's filter, not by a join, so a salary
  // appears once and the rows hold only salary columns.
  return store::locked_page(state, kSalaries, {page, per_page, search, sort_by, sort_order}, map_salary);
}

Result<std::vector<Salary>> get_salaries_by_employee(db::DbState& state, std::int64_t employee_id) {
  // The return type is written out because the lambda has two kinds of return: the macro leaves
  // with an error, while the last line returns a bare vector. Deduction from those could not
  // arrive at Result.
  return with_open_database(state, [&](db::Database& db) -> Result<std::vector<Salary>> {
    KORVEL_TRY_PREFIX(auto rows,
                      db.query("SELECT id, employee_id, year, month, amount, COALESCE(deductions, 0) as deductions, "
                               "notes, created_at, updated_at FROM salaries WHERE employee_id = ? "
                               "ORDER BY year DESC, month DESC",
                               db::params(employee_id), map_salary),
                      "Failed to fetch salaries: ");
    return rows;
  });
}

Result<Salary> create_salary(db::DbState& state, std::int64_t employee_id, std::int32_t year, std::string month,
                             double amount, double deductions, std::optional<std::string> notes) {
  // No earlier salary for the same employee and month is looked for. If the table's unique key
  // refuses the row, that shows up as a failed INSERT, under the insert prefix.
  return with_open_database(state, [&](db::Database& db) {
    return store::insert_then_read(
        db, "INSERT INTO salaries (employee_id, year, month, amount, deductions, notes) VALUES (?, ?, ?, ?, ?, ?)",
        db::params(employee_id, year, month, amount, deductions, notes), "Failed to insert salary: ", kFetchFailed,
        [&](std::int64_t id) {
          return store::read_one(db, kSelectCreated, db::params(id), map_salary, kFetchFailed,
                                 "Failed to retrieve created salary");
        });
  });
}

Result<Salary> update_salary(db::DbState& state, std::int64_t id, std::int64_t employee_id, std::int32_t year,
                             std::string month, double amount, double deductions, std::optional<std::string> notes) {
  // employee_id, year and month are overwritten too, so an update can move a salary to another
  // employee or month, subject to the same unique key. created_at is left alone and updated_at
  // takes the database's own clock.
  return with_open_database(state, [&](db::Database& db) {
    return store::write_then_read(
        db,
        "UPDATE salaries SET employee_id = ?, year = ?, month = ?, amount = ?, deductions = ?, "
        "notes = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
        db::params(employee_id, year, month, amount, deductions, notes, id), "Failed to update salary: ", [&] {
          // Reads with the defaulting SELECT, unlike the read-back after an insert.
          return store::read_one(db, kSelectById, db::params(id), map_salary, kFetchFailed,
                                 "Failed to retrieve updated salary");
        });
  });
}

Result<std::string> delete_salary(db::DbState& state, std::int64_t id) {
  // Removes the salary row alone; the statement does not touch rows of the deductions table for
  // the same employee and month.
  return with_open_database(state, [&](db::Database& db) {
    return store::delete_by_id(db, "DELETE FROM salaries WHERE id = ?", id,
                               "Failed to delete salary: ", "Salary deleted successfully");
  });
}

}  // namespace korvel::staff
