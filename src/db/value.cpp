#include "db/value.h"

#include <cstdint>
#include <cstring>

namespace korvel::db {

namespace {

// Appends `value` in decimal, zero-filled to at least `width` digits.
void append_padded(std::string& out, unsigned long value, int width) {
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) out += '0';
  while (n > 0) out += digits[--n];
}

}  // namespace

std::string format_date(const Date& d) {
  std::string out;
  out.reserve(19);
  append_padded(out, d.year, 4);
  out += '-';
  append_padded(out, d.month, 2);
  out += '-';
  append_padded(out, d.day, 2);
  out += ' ';
  append_padded(out, d.hour, 2);
  out += ':';
  append_padded(out, d.minute, 2);
  out += ':';
  append_padded(out, d.second, 2);
  return out;
}

std::string format_time(const Time& t) {
  std::string out;
  out.reserve(24);
  if (t.negative) out += '-';
  append_padded(out, t.days, 3);
  out += ':';
  append_padded(out, t.hours, 2);
  out += ':';
  append_padded(out, t.minutes, 2);
  out += ':';
  append_padded(out, t.seconds, 2);
  out += '.';
  append_padded(out, t.microseconds, 6);
  return out;
}

bool is_valid_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    // Runs of ASCII, eight bytes at a time.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ULL) != 0) break;
      p += 8;
    }
    if (p == end) break;
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t len;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += len;
  }
  return true;
}

}  // namespace korvel::db
