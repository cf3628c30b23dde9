#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/employee.h"
#include "records/paginated_response.h"
#include "util/result.h"

namespace korvel::staff {

// The employees table. None of these touch an account, a salary or a deduction; deleting
// an employee lets the table's references delete that employee's salaries and deductions.

Result<records::Employee> get_employee(db::DbState& state, std::int64_t id);

// One page of employees, searched in full name, phone, e-mail and position.
Result<records::PaginatedResponse<records::Employee>> get_employees(db::DbState& state, std::int64_t page,
                                                                    std::int64_t per_page,
                                                                    const std::optional<std::string>& search,
                                                                    const std::optional<std::string>& sort_by,
                                                                    const std::optional<std::string>& sort_order);

// Stores the employee and answers it as read back; either both happen or nothing is stored.
Result<records::Employee> create_employee(db::DbState& state, std::string full_name, std::string phone,
                                          std::optional<std::string> email, std::string address,
                                          std::optional<std::string> position, std::optional<std::string> hire_date,
                                          std::optional<double> base_salary, std::optional<std::string> photo_path,
                                          std::optional<std::string> notes);

// Overwrites every column (an absent optional clears it) and answers the row as read back.
Result<records::Employee> update_employee(db::DbState& state, std::int64_t id, std::string full_name, std::string phone,
                                          std::optional<std::string> email, std::string address,
                                          std::optional<std::string> position, std::optional<std::string> hire_date,
                                          std::optional<double> base_salary, std::optional<std::string> photo_path,
                                          std::optional<std::string> notes);

// "Employee deleted successfully", also when no row had the id.
Result<std::string> delete_employee(db::DbState& state, std::int64_t id);

}  // namespace korvel::staff
