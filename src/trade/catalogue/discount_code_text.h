#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::trade {

// A discount code as stored and looked up: Unicode white space trimmed at both
// ends, then full Unicode upper-casing ("straße" -> "STRASSE"). Fails only on
// text that is not UTF-8.
Result<std::string> normalise_discount_code(std::string_view code);

// "percent" for those seven letters in any ASCII letter case, else "fixed".
std::string normalise_discount_type(std::string_view type);

// The shortest fixed-point text that reads back as the same double: 100, 99.5.
std::string shortest_fixed_text(double value);

// Today's date in UTC, "YYYY-MM-DD".
std::string today_utc();

}  // namespace korvel::trade
