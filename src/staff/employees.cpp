/*
 * Keeps the employees table: lookup by id, a searchable page, insert, full update and delete. One
 * column list serves both the single-row and the paged SELECT, and one mapper turns either result
 * into an Employee. Writes read the row again before they answer, using the same SELECT as a plain
 * lookup but a different message for a missing row. Optional values pass through unchanged in both
 * directions, with no defaults put in for NULL.
 */
#include "staff/employees.h"

#include <array>
#include <utility>

#include "store/locked_database.h"
#include "store/one_row.h"
#include "store/paged_list.h"

namespace korvel::staff {
namespace {

using records::Employee;
using store::with_open_database;

// A macro rather than a constant, because adjacent string literals join at compile time and a
// string_view could not be spliced into them. A column added here also needs a member at the same
// place in map_employee.
#define KORVEL_EMPLOYEE_COLUMNS \
  "id, full_name, phone, email, address, position, hire_date, base_salary, photo_path, notes, created_at, updated_at"

constexpr std::string_view kSelectById = "SELECT " KORVEL_EMPLOYEE_COLUMNS " FROM employees WHERE id = ?";
constexpr std::string_view kFetchFailed = "Failed to fetch employee: ";

// Names accepted for sorting, kept apart from the four searched columns: address can be sorted by
// but is not searched. photo_path and notes are in neither set.
constexpr std::array<std::string_view, 8> kSortColumns = {"full_name", "phone",     "email",       "address",
                                                          "position",  "hire_date", "base_salary", "created_at"};

// filter_slots has to equal the number of ? marks in the filter, here 4 for full_name, phone,
// email and position. The parentheses keep the OR terms together as one condition.
constexpr store::PagedList kEmployees = {
    .table = "employees",
    .columns = KORVEL_EMPLOYEE_COLUMNS,
    .filter = "WHERE (full_name LIKE ? OR phone LIKE ? OR email LIKE ? OR position LIKE ?)",
    .filter_slots = 4,
    .sort_columns = kSortColumns,
    .default_order = "ORDER BY created_at DESC",
    .noun = "employees",
};

// Twelve members for the twelve selected columns, in the same order. The two timestamps come last
// and go through db::stamp, unlike the other fields.
const auto map_employee =
    db::columns<Employee>(&Employee::id, &Employee::full_name, &Employee::phone, &Employee::email, &Employee::address,
                          &Employee::position, &Employee::hire_date, &Employee::base_salary, &Employee::photo_path,
                          &Employee::notes, db::stamp(&Employee::created_at), db::stamp(&Employee::updated_at));

}  // namespace

Result<Employee> get_employee(db::DbState& state, std::int64_t id) {
  return with_open_database(state, [&](db::Database& db) {
    return store::read_one(db, kSelectById, db::params(id), map_employee, kFetchFailed, "Employee not found");
  });
}

Result<records::PaginatedResponse<Employee>> get_employees(db::DbState& state, std::int64_t page, std::int64_t per_page,
                                                           const std::optional<std::string>& search,
                                                           const std::optional<std::string>& sort_by,
                                                           const std::optional<std::string>& sort_order) {
  return store::locked_page(state, kEmployees, {page, per_page, search, sort_by, sort_order}, map_employee);
}

Result<Employee> create_employee(db::DbState& state, std::string full_name, std::string phone,
                                 std::optional<std::string> email, std::string address,
                                 std::optional<std::string> position, std::optional<std::string> hire_date,
                                 std::optional<double> base_salary, std::optional<std::string> photo_path,
                                 std::optional<std::string> notes) {
  // Nine columns, nine ? marks and nine bound values must stay in step; the order of the values
  // decides which column each one reaches. hire_date is passed on as text and is not parsed or
  // checked here.
  return with_open_database(state, [&](db::Database& db) {
    return store::insert_then_read(
        db,
        "INSERT INTO employees (full_name, phone, email, address, position, hire_date, base_salary, photo_path, "
        "notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        db::params(full_name, phone, email, address, position, hire_date, base_salary, photo_path, notes),
        "Failed to insert employee: ", kFetchFailed, [&](std::int64_t id) {
          return store::read_one(db, kSelectById, db::params(id), map_employee, kFetchFailed,
                                 "Failed to retrieve created employee");
        });
  });
}

Result<Employee> update_employee(db::DbState& state, std::int64_t id, std::string full_name, std::string phone,
                                 std::optional<std::string> email, std::string address,
                                 std::optional<std::string> position, std::optional<std::string> hire_date,
                                 std::optional<double> base_salary, std::optional<std::string> photo_path,
                                 std::optional<std::string> notes) {
  // All nine columns are set on each call, with no COALESCE to keep an old value. To change just
  // the phone, a caller must send the other eight as they stand, including photo_path and notes.
  return with_open_database(state, [&](db::Database& db) {
    db::Params values =
        db::params(full_name, phone, email, address, position, hire_date, base_salary, photo_path, notes, id);
    // `values` holds ten entries, the nine columns and then the id for the WHERE. It is moved into
    // the write and not used again; the read-back binds `id` afresh.
    return store::write_then_read(
        db,
        "UPDATE employees SET full_name = ?, phone = ?, email = ?, address = ?, position = ?, hire_date = ?, "
        "base_salary = ?, photo_path = ?, notes = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?",
        std::move(values), "Failed to update employee: ", [&] {
          return store::read_one(db, kSelectById, db::params(id), map_employee, kFetchFailed,
                                 "Failed to retrieve updated employee");
        });
  });
}

Result<std::string> delete_employee(db::DbState& state, std::int64_t id) {
  // Issues a single DELETE and does not look the employee up first. Nothing here acts on what
  // photo_path refers to.
  return with_open_database(state, [&](db::Database& db) {
    return store::delete_by_id(db, "DELETE FROM employees WHERE id = ?", id,
                               "Failed to delete employee: ", "Employee deleted successfully");
  });
}

}  // namespace korvel::staff
