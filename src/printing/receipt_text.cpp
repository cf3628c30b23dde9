#include "printing/receipt_text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    char32_t value = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    if (!valid) {
      length = 1;
      value = 0xFFFD;
    }
    out.push_back({value, i, length});
    i += length;
  }
  return out;
}

// The characters with the Unicode White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string truncate_receipt_text(std::string_view text) {
  const std::vector<CodePoint> points = code_points(text);
  std::size_t first = 0;
  std::size_t last = points.size();
  while (first < last && is_white_space(points[first].value)) ++first;
  while (last > first && is_white_space(points[last - 1].value)) --last;
  if (first == last) return {};
  const std::size_t start = points[first].offset;
  if (last - first <= kLineCharacters) {
    return std::string(text.substr(start, points[last - 1].offset + points[last - 1].length - start));
  }
  const CodePoint& kept = points[first + kLineCharacters - 2];
  std::string cut(text.substr(start, kept.offset + kept.length - start));
  cut += kEllipsis;
  return cut;
}

std::string blank_control_characters(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return out;
}

}  // namespace korvel::printing
