#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A row that is only a unique name: unit groups and expense types share this form.
struct NamedRow {
  std::int64_t id = 0;
  std::string name;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &NamedRow::id),
        field("name", &NamedRow::name),
        field("created_at", &NamedRow::created_at),
        field("updated_at", &NamedRow::updated_at),
    };
  }
};

using UnitGroup = NamedRow;
using ExpenseType = NamedRow;

}  // namespace korvel::records
