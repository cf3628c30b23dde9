#include "staff/salaries.h"

#include <utility>

#include "staff/one_row.h"
#include "startup/locked_database.h"

namespace korvel::staff {
namespace {

using records::Salary;
using startup::with_open_database;

constexpr std::string_view kSelectById =
    "SELECT id, employee_id, year, month, amount, COALESCE(deductions, 0) as deductions, notes, created_at, "
    "updated_at FROM salaries WHERE id = ?";
// The read-back of a new salary reads the deductions as stored.
constexpr std::string_view kSelectCreated =
    "SELECT id, employee_id, year, month, amount, deductions, notes, created_at, updated_at FROM salaries "
    "WHERE employee_id = ? AND year = ? AND month = ? ORDER BY id DESC LIMIT 1";
constexpr std::string_view kFetchFailed = "Failed to fetch salary: ";

const auto map_salary = db::columns<Salary>(&Salary::id, &Salary::employee_id, &Salary::year, &Salary::month,
                                            &Salary::amount, &Salary::deductions, &Salary::notes,
                                            db::stamp(&Salary::created_at), db::stamp(&Salary::updated_at));

}  // namespace

Result<Salary> get_salary(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) {
    return read_one(db, kSelectById, db::params(id), map_salary, kFetchFailed, "Salary not found");
  });
}

Result<std::vector<Salary>> get_salaries_by_employee(db::DbState& state, std::int64_t employee_id) {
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
  return with_open_database(state, [&](db::Database& db) {
    return write_then_read(
        db, "INSERT INTO salaries (employee_id, year, month, amount, deductions, notes) VALUES (?, ?, ?, ?, ?, ?)",
        db::params(employee_id, year, month, amount, deductions, notes), "Failed to insert salary: ", [&] {
          return read_one(db, kSelectCreated, db::params(employee_id, year, month), map_salary, kFetchFailed,
                          "Failed to retrieve created salary");
        });
  });
}

Result<Salary> update_salary(db::DbState& state, std::int64_t id, std::int64_t employee_id, std::int32_t year,
                             std::string month, double amount, double deductions, std::optional<std::string> notes) {
  return with_open_database(state, [&](db::Database& db) {
    return write_then_read(db,
                           "UPDATE salaries SET employee_id = ?, year = ?, month = ?, amount = ?, deductions = ?, "
                           "notes = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
                           db::params(employee_id, year, month, amount, deductions, notes, id),
                           "Failed to update salary: ", [&] {
                             return read_one(db, kSelectById, db::params(id), map_salary, kFetchFailed,
                                             "Failed to retrieve updated salary");
                           });
  });
}

Result<std::string> delete_salary(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) {
    return delete_by_id(db, "DELETE FROM salaries WHERE id = ?", id,
                        "Failed to delete salary: ", "Salary deleted successfully");
  });
}

}  // namespace korvel::staff
