#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/deduction.h"
#include "records/paginated_response.h"
#include "util/result.h"

namespace korvel::staff {

// The deductions table: amounts withheld from an employee's pay for a month, in a currency
// named by its name. Recording one changes no salary and moves no money.

Result<records::Deduction> get_deduction(db::DbState& state, std::int64_t id);

// One page of deductions, searched in the currency, the month and the year (as text).
Result<records::PaginatedResponse<records::Deduction>> get_deductions(db::DbState& state, std::int64_t page,
                                                                      std::int64_t per_page,
                                                                      const std::optional<std::string>& search,
                                                                      const std::optional<std::string>& sort_by,
                                                                      const std::optional<std::string>& sort_order);

// The employee's deductions, latest year first.
Result<std::vector<records::Deduction>> get_deductions_by_employee(db::DbState& state, std::int64_t employee_id);

// The employee's deductions of one year and month, newest first; the month must match the
// stored name exactly.
Result<std::vector<records::Deduction>> get_deductions_by_employee_year_month(db::DbState& state,
                                                                              std::int64_t employee_id,
                                                                              std::int32_t year, std::string month);

// Stores the deduction and answers it as read back; either both happen or nothing is stored.
Result<records::Deduction> create_deduction(db::DbState& state, std::int64_t employee_id, std::int32_t year,
                                            std::string month, std::string currency, double rate, double amount);

// Overwrites every column and answers the row as read back.
Result<records::Deduction> update_deduction(db::DbState& state, std::int64_t id, std::int64_t employee_id,
                                            std::int32_t year, std::string month, std::string currency, double rate,
                                            double amount);

// "Deduction deleted successfully", also when no row had the id.
Result<std::string> delete_deduction(db::DbState& state, std::int64_t id);

}  // namespace korvel::staff
