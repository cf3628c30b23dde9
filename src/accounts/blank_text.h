#pragma once

#include <string_view>

namespace korvel::accounts {

// True when the UTF-8 text holds nothing but Unicode white space (or nothing at all).
// Bytes that are not valid UTF-8 count as other characters.
bool is_blank(std::string_view text);

}  // namespace korvel::accounts
