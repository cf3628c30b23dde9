/*
 * Describes a salary record as plain data, with a fields() list that lets generic code walk its
 * members by key.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// One employee's salary for one Solar Hijri month (year number, Dari month name).
struct Salary {
  std::int64_t id = 0;
  std::int64_t employee_id = 0;
  // The one 32-bit member; code that picks a conversion by member type, as convert in read.h does,
  // treats it differently from the 64-bit ids.
  std::int32_t year = 0;
  std::string month;
  double amount = 0;
  // Held beside amount; nothing here subtracts one from the other.
  double deductions = 0;
  std::optional<std::string> notes;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &Salary::id),
        field("employee_id", &Salary::employee_id),
        field("year", &Salary::year),
        field("month", &Salary::month),
        field("amount", &Salary::amount),
        field("deductions", &Salary::deductions),
        field("notes", &Salary::notes),
        field("created_at", &Salary::created_at),
        field("updated_at", &Salary::updated_at),
    };
  }
};

}  // namespace korvel::records
