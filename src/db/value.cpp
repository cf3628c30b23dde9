#include "db/value.h"

#include <cstdio>

namespace korvel::db {

std::string format_date(const Date& d) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{d.year}, unsigned{d.month},
                        unsigned{d.day}, unsigned{d.hour}, unsigned{d.minute}, unsigned{d.second});
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string format_time(const Time& t) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%s%03u:%02u:%02u:%02u.%06u", t.negative ? "-" : "", unsigned{t.days},
                        unsigned{t.hours}, unsigned{t.minutes}, unsigned{t.seconds}, unsigned{t.microseconds});
  return std::string(buf, static_cast<std::size_t>(n));
}

bool is_valid_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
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
