/*
 * Holds one node of a category tree, linked upwards through an optional parent id, with a tuple
 * that pairs each member with its text name.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A category of the chart of accounts (a tree).
struct CoaCategory {
  std::int64_t id = 0;
  std::optional<std::int64_t> parent_id;
  std::string name;
  std::string code;
  std::string category_type;
  // Stored, not derived from parent_id: a child of a level 0 category belongs at 1, so moving a
  // category means setting both.
  std::int64_t level = 0;  // 0 at the top
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &CoaCategory::id),
        field("parent_id", &CoaCategory::parent_id),
        field("name", &CoaCategory::name),
        field("code", &CoaCategory::code),
        field("category_type", &CoaCategory::category_type),
        field("level", &CoaCategory::level),
        field("created_at", &CoaCategory::created_at),
        field("updated_at", &CoaCategory::updated_at),
    };
  }
};

}  // namespace korvel::records
