#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/paginated_response.h"
#include "records/salary.h"
#include "util/result.h"

namespace korvel::staff {

// The salaries table: one row per employee and month (the table's unique key). Recording a
// salary moves no money; its deductions are stored as sent.

Result<records::Salary> get_salary(db::DbState& state, std::int64_t id);

// One page of salaries, searched in the year (as text), the month and the employee's name.
Result<records::PaginatedResponse<records::Salary>> get_salaries(db::DbState& state, std::int64_t page,
                                                                 std::int64_t per_page,
                                                                 const std::optional<std::string>& search,
                                                                 const std::optional<std::string>& sort_by,
                                                                 const std::optional<std::string>& sort_order);

// The employee's salaries, latest year first.
Result<std::vector<records::Salary>> get_salaries_by_employee(db::DbState& state, std::int64_t employee_id);

// Stores the salary and answers it as read back; either both happen or nothing is stored.
Result<records::Salary> create_salary(db::DbState& state, std::int64_t employee_id, std::int32_t year,
                                      std::string month, double amount, double deductions,
                                      std::optional<std::string> notes);

// Overwrites every column (absent notes clear them) and answers the row as read back.
Result<records::Salary> update_salary(db::DbState& state, std::int64_t id, std::int64_t employee_id, std::int32_t year,
                                      std::string month, double amount, double deductions,
                                      std::optional<std::string> notes);

// "Salary deleted successfully", also when no row had the id.
Result<std::string> delete_salary(db::DbState& state, std::int64_t id);

}  // namespace korvel::staff
