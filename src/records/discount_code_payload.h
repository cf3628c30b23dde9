/*
 * Turns an incoming JSON value into the editable part of a discount code. The id, use count and
 * creation time of the stored record are absent, so a caller can't set them through this type.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "records/describe.h"
#include "records/read.h"

namespace korvel::records {

// The fields of a discount code to create or replace, sent as "payload";
// the commands normalise code and type themselves.
struct DiscountCodePayload {
  static constexpr std::string_view kStructName = "DiscountCodePayload";

  std::string code;
  std::string type;
  double value = 0;
  double min_purchase = 0;
  std::optional<std::string> valid_from;
  std::optional<std::string> valid_to;
  std::optional<std::int32_t> max_uses;

  // The member list that ties JSON keys to members; a key must match the one the sender uses, and
  // a member left out here has no key at all.
  static constexpr auto fields() {
    return std::tuple{
        field("code", &DiscountCodePayload::code),
        field("type", &DiscountCodePayload::type),
        field("value", &DiscountCodePayload::value),
        field("min_purchase", &DiscountCodePayload::min_purchase),
        field("valid_from", &DiscountCodePayload::valid_from),
        field("valid_to", &DiscountCodePayload::valid_to),
        field("max_uses", &DiscountCodePayload::max_uses),
    };
  }
};

// Failure comes back inside the Result, so callers must check it before using the payload.
inline Result<DiscountCodePayload> read_discount_code_payload(const nlohmann::json& value) {
  return read<DiscountCodePayload>(value);
}

}  // namespace korvel::records
