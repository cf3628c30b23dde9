/*
 * Gives customers and suppliers one record and one JSON layout. The two aliases name the same C++
 * type, so the compiler won't catch one passed for the other, and a change to the members affects
 * both.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// Someone the business sells to or buys from; customers and suppliers share this form.
struct Party {
  std::int64_t id = 0;
  std::string full_name;
  std::string phone;
  std::string address;
  // Empty is written as null, whereas phone and address have no null state and are written as text
  // even when blank.
  std::optional<std::string> email;
  std::optional<std::string> notes;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &Party::id),
        field("full_name", &Party::full_name),
        field("phone", &Party::phone),
        field("address", &Party::address),
        field("email", &Party::email),
        field("notes", &Party::notes),
        field("created_at", &Party::created_at),
        field("updated_at", &Party::updated_at),
    };
  }
};

using Customer = Party;
using Supplier = Party;

}  // namespace korvel::records
