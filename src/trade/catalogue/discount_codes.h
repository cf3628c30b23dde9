#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/discount_code.h"
#include "records/discount_code_payload.h"
#include "records/small_answers.h"
#include "util/result.h"

namespace korvel::trade {

// Every code whose text contains the trimmed search (all codes without one), by code.
Result<std::vector<records::DiscountCode>> get_discount_codes(db::DbState& state,
                                                              const std::optional<std::string>& search);
Result<records::DiscountCode> create_discount_code(db::DbState& state, const records::DiscountCodePayload& payload);
Result<records::DiscountCode> update_discount_code(db::DbState& state, std::int64_t id,
                                                   const records::DiscountCodePayload& payload);
// "OK", also when no code had the id.
Result<std::string> delete_discount_code(db::DbState& state, std::int64_t id);
// The code's [type, value] for an order of `subtotal`, or why it does not apply.
Result<records::DiscountValidation> validate_discount_code(db::DbState& state, std::string_view code, double subtotal);

}  // namespace korvel::trade
