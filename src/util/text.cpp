#include "util/text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korvel {
namespace {

// Unicode's white space in UTF-8: the ASCII blanks, then NEL, no-break space, the Ogham
// mark, the spaces U+2000 to U+200A, the line and paragraph separators, the narrow no-break
// and medium mathematical spaces and the ideographic space. (U+200C, the zero-width
// non-joiner of Dari text, is not among them.)
constexpr std::array<std::string_view, 25> kBlanks = {
    " ",
    "\t",
    "\n",
    "\v",
    "\f",
    "\r",
    "\xC2\x85",
    "\xC2\xA0",
    "\xE1\x9A\x80",
    "\xE2\x80\x80",
    "\xE2\x80\x81",
    "\xE2\x80\x82",
    "\xE2\x80\x83",
    "\xE2\x80\x84",
    "\xE2\x80\x85",
    "\xE2\x80\x86",
    "\xE2\x80\x87",
    "\xE2\x80\x88",
    "\xE2\x80\x89",
    "\xE2\x80\x8A",
    "\xE2\x80\xA8",
    "\xE2\x80\xA9",
    "\xE2\x80\xAF",
    "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

// The byte length of the white space that `text` begins (or, with `at_end`, ends) with; 0 for none.
std::size_t blank_at(std::string_view text, bool at_end) {
  for (std::string_view blank : kBlanks)
    if (at_end ? text.ends_with(blank) : text.starts_with(blank)) return blank.size();
  return 0;
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
  while (const std::size_t n = blank_at(text, false)) text.remove_prefix(n);
  while (const std::size_t n = blank_at(text, true)) text.remove_suffix(n);
  return text;
}

std::string_view trim_spaces_and_tabs(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool is_valid_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  while (p < end) {
    unsigned char c = *p;
    std::ptrdiff_t left = end - p;
    // The well-formed sequences by their lead byte; the narrowed second-byte
    // ranges shut out overlong forms, surrogates and values beyond U+10FFFF.
    if (c < 0x80) {
      // Runs of ASCII, eight bytes at a time.
      ++p;
      while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & 0x8080808080808080ULL) != 0) break;
        p += 8;
      }
    } else if (c < 0xC2) {
      return false;
    } else if (c < 0xE0) {
      if (left < 2 || !continuation(p[1])) return false;
      p += 2;
    } else if (c < 0xF0) {
      unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
      unsigned char hi = c == 0xED ? 0x9F : 0xBF;
      if (left < 3 || p[1] < lo || p[1] > hi || !continuation(p[2])) return false;
      p += 3;
    } else if (c < 0xF5) {
      unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
      unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
      if (left < 4 || p[1] < lo || p[1] > hi || !continuation(p[2]) || !continuation(p[3])) return false;
      p += 4;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace korvel
