#include "db/value.h"

#include <cstdint>
#include <cstring>

namespace korvel::db {

namespace {

// Appends `value` in decimal, zero-filled to at least `width` digits.
void append_padded(ClockText& out, unsigned long value, int width) {
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) out.chars[out.size++] = '0';
  while (n > 0) out.chars[out.size++] = digits[--n];
}

void append_char(ClockText& out, char c) { out.chars[out.size++] = c; }

}  // namespace

ClockText date_text(const Date& d) {
  ClockText out;
  append_padded(out, d.year, 4);
  append_char(out, '-');
  append_padded(out, d.month, 2);
  append_char(out, '-');
  append_padded(out, d.day, 2);
  append_char(out, ' ');
  append_padded(out, d.hour, 2);
  append_char(out, ':');
  append_padded(out, d.minute, 2);
  append_char(out, ':');
  append_padded(out, d.second, 2);
  return out;
}

ClockText time_text(const Time& t) {
  ClockText out;
  if (t.negative) append_char(out, '-');
  append_padded(out, t.days, 3);
  append_char(out, ':');
  append_padded(out, t.hours, 2);
  append_char(out, ':');
  append_padded(out, t.minutes, 2);
  append_char(out, ':');
  append_padded(out, t.seconds, 2);
  append_char(out, '.');
  append_padded(out, t.microseconds, 6);
  return out;
}

std::string format_date(const Date& date) { return std::string(date_text(date).view()); }
std::string format_time(const Time& time) { return std::string(time_text(time).view()); }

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

}  // namespace korvel::db
