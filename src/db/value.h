#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvel::db {

struct Null {
  bool operator==(const Null&) const = default;
};

// DATE, DATETIME and TIMESTAMP values; a DATE has a zero time.
struct Date {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint32_t microsecond = 0;
  bool operator==(const Date&) const = default;
};

// TIME values, the whole days held apart from the hours (hours < 24).
struct Time {
  bool negative = false;
  std::uint32_t days = 0;
  std::uint8_t hours = 0;
  std::uint8_t minutes = 0;
  std::uint8_t seconds = 0;
  std::uint32_t microseconds = 0;
  bool operator==(const Time&) const = default;
};

// One MySQL value, as a result row delivers it or a parameter binds it.
// std::string holds bytes (text, byte strings and DECIMAL text alike); the
// unsigned kind appears only for BIGINT UNSIGNED values of 2^63 and above.
using Value = std::variant<Null, std::string, std::int64_t, std::uint64_t, float, double, Date, Time>;

// The positional parameters of one statement.
using Params = std::vector<Value>;

// The typed parameter kinds: integers bind as signed integers, a boolean as
// 1 or 0, a text as its bytes, an absent optional as NULL.
inline Value to_value(std::int64_t v) { return v; }
inline Value to_value(std::int32_t v) { return static_cast<std::int64_t>(v); }
inline Value to_value(bool v) { return static_cast<std::int64_t>(v ? 1 : 0); }
inline Value to_value(double v) { return v; }
inline Value to_value(std::string_view v) { return std::string(v); }
inline Value to_value(const std::string& v) { return v; }
inline Value to_value(const char* v) { return std::string(v); }
inline Value to_value(std::nullopt_t) { return Null{}; }
inline Value to_value(const Value& v) { return v; }
template <class T>
Value to_value(const std::optional<T>& v) {
  if (!v) return Null{};
  return to_value(*v);
}

// A fixed group of typed parameters: `db::params(name, id)`.
template <class... T>
Params params(const T&... values) {
  return Params{to_value(values)...};
}

// A date or time text in a fixed buffer, for writers that copy it at once.
struct ClockText {
  // Room for every field at its type's widest, not only the valid ranges.
  char chars[40];
  std::size_t size = 0;
  std::string_view view() const { return {chars, size}; }
};

// "2024-03-05 07:08:09": the microseconds are dropped.
std::string format_date(const Date& date);
ClockText date_text(const Date& date);
// "-001:02:03:04.000005": days and hours apart.
std::string format_time(const Time& time);
ClockText time_text(const Time& time);

}  // namespace korvel::db
