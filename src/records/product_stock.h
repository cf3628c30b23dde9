#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A product's stock over all its batches, in the base unit and in the unit asked for.
struct ProductStock {
  std::int64_t product_id = 0;
  double total_base = 0;
  std::optional<double> total_in_unit;  // null when no unit was asked for

  static constexpr auto fields() {
    return std::tuple{
        field("product_id", &ProductStock::product_id),
        field("total_base", &ProductStock::total_base),
        field("total_in_unit", &ProductStock::total_in_unit),
    };
  }
};

}  // namespace korvel::records
