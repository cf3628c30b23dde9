/*
 * Carries one pay deduction as plain data and gives the JSON writer its key order through
 * fields(); nothing is computed or checked here.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A deduction from an employee's pay, in a currency named by its name.
struct Deduction {
  std::int64_t id = 0;
  std::int64_t employee_id = 0;
  std::int32_t year = 0;
  std::string month;
  std::string currency;
  double rate = 0;
  // Held beside rate, not derived from it, so code that changes one must see to the other itself.
  double amount = 0;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &Deduction::id),
        field("employee_id", &Deduction::employee_id),
        field("year", &Deduction::year),
        field("month", &Deduction::month),
        field("currency", &Deduction::currency),
        field("rate", &Deduction::rate),
        field("amount", &Deduction::amount),
        field("created_at", &Deduction::created_at),
        field("updated_at", &Deduction::updated_at),
    };
  }
};

}  // namespace korvel::records
