/*
 * Carries an employee row as plain data and fixes its JSON key order. Members declared optional
 * are written as null when empty, while the others are written with their default value, such as
 * an empty string.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// An employee of the business.
struct Employee {
  std::int64_t id = 0;
  std::string full_name;
  std::string phone;
  std::optional<std::string> email;
  std::string address;
  std::optional<std::string> position;
  std::optional<std::string> hire_date;
  // An empty value is written as null, which keeps an unrecorded salary apart from a salary of 0.
  std::optional<double> base_salary;
  // A data URL carries the content inline, so this text can be large and a list of employees
  // repeats that cost per row.
  std::optional<std::string> photo_path;  // a data URL
  std::optional<std::string> notes;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &Employee::id),
        field("full_name", &Employee::full_name),
        field("phone", &Employee::phone),
        field("email", &Employee::email),
        field("address", &Employee::address),
        field("position", &Employee::position),
        field("hire_date", &Employee::hire_date),
        field("base_salary", &Employee::base_salary),
        field("photo_path", &Employee::photo_path),
        field("notes", &Employee::notes),
        field("created_at", &Employee::created_at),
        field("updated_at", &Employee::updated_at),
    };
  }
};

}  // namespace korvel::records
