/*
 * Connects the interface's employee, salary and deduction command names to the staff functions.
 * The three kinds of record follow one pattern: a paged list with the same five keys, a read by
 * id, and an update whose keys are those of the create row with "id" in front. A key added to a
 * create row therefore usually belongs in its update row too. No row is marked before_login().
 */
#include "commands/bindings.h"
#include "staff/deductions.h"
#include "staff/employees.h"
#include "staff/salaries.h"

namespace korvel::commands {
namespace {

using namespace korvel::staff;

// Employees, salaries and deductions.
constexpr Binding kStaffBindings[] = {
    bind<&get_employees>("get_employees", "page", "perPage", "search", "sortBy", "sortOrder"),
    bind<&get_employee>("get_employee", "id"),
    bind<&create_employee>("create_employee", "fullName", "phone", "email", "address", "position", "hireDate",
                           "baseSalary", "photoPath", "notes"),
    bind<&update_employee>("update_employee", "id", "fullName", "phone", "email", "address", "position", "hireDate",
                           "baseSalary", "photoPath", "notes"),
    bind<&delete_employee>("delete_employee", "id"),

    bind<&get_salaries>("get_salaries", "page", "perPage", "search", "sortBy", "sortOrder"),
    bind<&get_salary>("get_salary", "id"),
    bind<&get_salaries_by_employee>("get_salaries_by_employee", "employeeId"),
    bind<&create_salary>("create_salary", "employeeId", "year", "month", "amount", "deductions", "notes"),
    bind<&update_salary>("update_salary", "id", "employeeId", "year", "month", "amount", "deductions", "notes"),
    bind<&delete_salary>("delete_salary", "id"),

    bind<&get_deductions>("get_deductions", "page", "perPage", "search", "sortBy", "sortOrder"),
    bind<&get_deduction>("get_deduction", "id"),
    bind<&get_deductions_by_employee>("get_deductions_by_employee", "employeeId"),
    bind<&get_deductions_by_employee_year_month>("get_deductions_by_employee_year_month", "employeeId", "year",
                                                 "month"),
    bind<&create_deduction>("create_deduction", "employeeId", "year", "month", "currency", "rate", "amount"),
    bind<&update_deduction>("update_deduction", "id", "employeeId", "year", "month", "currency", "rate", "amount"),
    bind<&delete_deduction>("delete_deduction", "id"),
};

}  // namespace

// The table is constexpr and so complete before any dynamic initialiser runs; even a static object
// in another source file may call this while it is being constructed.
std::span<const Binding> staff_bindings() { return kStaffBindings; }

}  // namespace korvel::commands
