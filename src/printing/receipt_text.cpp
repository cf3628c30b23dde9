/*
 * Fits free text to a receipt line, counting code points instead of bytes so that the cut does not
 * split a valid UTF-8 character. The splitter notes the byte offset and length of each point, from
 * which the cut finds its end.
 */
#include "printing/receipt_text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/text.h"

namespace korvel::printing {

namespace {

constexpr std::size_t kLineCharacters = 48;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

struct CodePoint {
  char32_t value;
  std::size_t offset;
  std::size_t length;
};

// Splits UTF-8 into code points; a byte that starts no valid sequence stands alone.
std::vector<CodePoint> code_points(std::string_view text) {
  std::vector<CodePoint> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Length 0 marks a continuation byte in lead position. For D9 85 the lead gives length 2 and
    // bits 0x19, and the loop below makes 0x645.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    char32_t value = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Moves on by one byte only, so a valid character right after a broken one is still found.
      length = 1;
      value = 0xFFFD;
    }
    out.push_back({value, i, length});
    i += length;
  }
  return out;
}

}  // namespace

std::string truncate_receipt_text(std::string_view text) {
  const std::string_view trimmed = trim_blanks(text);
  const std::vector<CodePoint> points = code_points(trimmed);
  if (points.size() <= kLineCharacters) return std::string(trimmed);
  // Index 46 is the 47th point: a text of 60 keeps 47, and the ellipsis makes 48.
  const CodePoint& kept = points[kLineCharacters - 2];
  std::string cut(trimmed.substr(0, kept.offset + kept.length));
  cut += kEllipsis;
  return cut;
}

std::string blank_control_characters(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of multi-byte UTF-8 characters are 0x80 or higher, so they pass unchanged.
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return out;
}

}  // namespace korvel::printing
