#pragma once

#include <string_view>

namespace korvel {

// White space (Unicode's, not only ASCII blanks) trimmed at both ends.
std::string_view trim_blanks(std::string_view text);

// True when the text holds nothing but Unicode white space (or nothing at all).
inline bool is_blank(std::string_view text) { return trim_blanks(text).empty(); }

// Only spaces and tabs trimmed at both ends: the narrower rule of `.env` lines, where any
// other character before a key makes the line malformed.
std::string_view trim_spaces_and_tabs(std::string_view text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace korvel
