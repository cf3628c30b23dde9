#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"
#include "records/named_row.h"

namespace korvel::records {

// A unit of measure with its place in a unit group.
struct Unit {
  std::int64_t id = 0;
  std::string name;
  std::optional<std::int64_t> group_id;
  double ratio = 1;  // base units of its group per unit
  bool is_base = false;
  std::optional<std::string> group_name;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &Unit::id),
        field("name", &Unit::name),
        field("group_id", &Unit::group_id),
        field("ratio", &Unit::ratio),
        field("is_base", &Unit::is_base),
        field("group_name", &Unit::group_name),
        field("created_at", &Unit::created_at),
        field("updated_at", &Unit::updated_at),
    };
  }
};

}  // namespace korvel::records
