/*
 * Describes a service on offer as plain data, with a fields() list that pairs each member with its
 * text key.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// A service that a sale can sell beside products.
struct Service {
  std::int64_t id = 0;
  std::string name;
  double price = 0;
  // May be absent, in which case price comes with no currency of its own and the reader must
  // settle which one applies.
  std::optional<std::int64_t> currency_id;
  std::optional<std::string> description;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &Service::id),
        field("name", &Service::name),
        field("price", &Service::price),
        field("currency_id", &Service::currency_id),
        field("description", &Service::description),
        field("created_at", &Service::created_at),
        field("updated_at", &Service::updated_at),
    };
  }
};

}  // namespace korvel::records
