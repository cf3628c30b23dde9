/*
 * Writes dates and times as zero-filled text into a fixed ClockText buffer, which the format
 * functions then copy into a std::string.
 */
#include "db/value.h"

#include <cstdint>
#include <cstring>

namespace korvel::db {

namespace {

// Appends `value` in decimal, zero-filled to at least `width` digits.
void append_padded(ClockText& out, unsigned long value, int width) {
  // Twenty digits hold the largest 64-bit value, 18446744073709551615.
  char digits[20];
  int n = 0;
  // Runs at least once so that 0 still gives a digit. Digits come out lowest first and are written
  // back in reverse: 7 at width 2 becomes "07", while 1234 at width 3 keeps all four digits.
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

// At the widest field values this takes 34 characters: a sign, 10 for days, 3 each for hours,
// minutes and seconds, 10 for microseconds and 4 separators.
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

}  // namespace korvel::db
