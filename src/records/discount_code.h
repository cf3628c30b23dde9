/*
 * Describes a stored discount code, with its limits and use count, for JSON output. Optional
 * members use the default Absent::WriteNull, so their keys are present even when there is no
 * value.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A discount code that a sale can apply to its order discount.
struct DiscountCode {
  std::int64_t id = 0;
  std::string code;
  std::string type;  // "percent" or "fixed"
  double value = 0;
  double min_purchase = 0;
  std::optional<std::string> valid_from;
  std::optional<std::string> valid_to;
  // Null is distinct from 0 in the output: null says no maximum is stored, while 0 is a stored
  // maximum of zero. Code that reads it must test for a value first.
  std::optional<std::int32_t> max_uses;
  std::int32_t use_count = 0;
  std::string created_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &DiscountCode::id),
        field("code", &DiscountCode::code),
        field("type", &DiscountCode::type),
        field("value", &DiscountCode::value),
        field("min_purchase", &DiscountCode::min_purchase),
        field("valid_from", &DiscountCode::valid_from),
        field("valid_to", &DiscountCode::valid_to),
        field("max_uses", &DiscountCode::max_uses),
        field("use_count", &DiscountCode::use_count),
        field("created_at", &DiscountCode::created_at),
    };
  }
};

}  // namespace korvel::records
