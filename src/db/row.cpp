/*
 * Reads one column of a row as a requested C++ type, or answers an error text that names the
 * column. Each typed read hands a converter to read or read_optional, which fetch the value and
 * report a missing position; column_as_flag builds on the int64 read instead. A converter signals
 * refusal with an empty optional, and the caller turns that into the mismatch text. NULL is an
 * error for the plain reads and an empty result for the optional ones.
 */
#include "db/row.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "util/text.h"

namespace korvel::db {

namespace {

// The case numbers are positions in Value's list of alternatives, so reordering that list without
// changing them would put wrong names into the error texts.
const char* kind_name(const Value& v) {
  switch (v.index()) {
    case 0:
      return "NULL";
    case 1:
      return "bytes";
    case 2:
      return "a signed integer";
    case 3:
      return "an unsigned integer";
    case 4:
      return "a float";
    case 5:
      return "a double";
    case 6:
      return "a date";
    default:
      return "a time";
  }
}

std::string missing(std::size_t i) { return "column " + std::to_string(i); }

std::string mismatch(std::size_t i, const Value& v, std::string_view type) {
  return "column " + std::to_string(i) + ": " + kind_name(v) + " does not convert to " + std::string(type);
}

// Optional sign and one or more decimal digits, nothing else.
template <class Int>
std::optional<Int> parse_integer_text(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Refuses the empty text and a lone sign, which the digit loop below would let through as 0.
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  // Accumulate as a negative number so that the minimum of the range fits.
  Int value = 0;
  for (char c : s) {
    Int digit = c - '0';
    // Tested before the multiplication, because signed overflow is undefined. For int32 and value
    // -214748364, digit 8 gives the bound -214748364 and passes, reaching exactly -2147483648;
    // digit 9 gives -214748363 and is refused.
    if (value < (std::numeric_limits<Int>::min() + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (negative) return value;
  // The minimum has no positive counterpart: "2147483648" read as int32 gets here and is refused,
  // while "-2147483648" has already returned.
  if (value == std::numeric_limits<Int>::min()) return std::nullopt;
  return -value;
}

// Optional sign, digits with an optional point and fraction, optional exponent.
std::optional<double> parse_decimal_text(std::string_view s) {
  // The text is checked by hand first because from_chars also accepts "inf" and "nan". Digits on
  // both sides of the point count together, so "5." and ".5" pass but "." does not.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  std::string_view body = s;
  // from_chars accepts a leading minus but not a plus.
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // from_chars leaves value untouched when the result is out of range, so strtod supplies it:
  // "1e999" becomes infinity and "1e-999" zero. The copy gives strtod the terminating null it
  // needs.
  if (ec == std::errc::result_out_of_range) return std::strtod(std::string(body).c_str(), nullptr);
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return value;
}

// Takes both integer kinds and digit text, each within Int's range. Floats and doubles are refused
// even when whole, so 3.0 is a mismatch and not 3.
template <class Int>
std::optional<Int> to_integer(const Value& v) {
  if (const auto* s = std::get_if<std::int64_t>(&v)) {
    if (*s < std::numeric_limits<Int>::min() || *s > std::numeric_limits<Int>::max()) return std::nullopt;
    return static_cast<Int>(*s);
  }
  if (const auto* u = std::get_if<std::uint64_t>(&v)) {
    // The maximum is widened to unsigned so that both sides compare as unsigned; 3000000000 is
    // refused for int32 but fits int64.
    if (*u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
    return static_cast<Int>(*u);
  }
  if (const auto* b = std::get_if<std::string>(&v)) return parse_integer_text<Int>(*b);
  return std::nullopt;
}

// Text is accepted because MySQL sends DECIMAL values as text. Integer values are refused, so
// reading an integer column as double gives a mismatch.
std::optional<double> to_double(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* f = std::get_if<float>(&v)) return static_cast<double>(*f);
  if (const auto* b = std::get_if<std::string>(&v)) return parse_decimal_text(*b);
  return std::nullopt;
}

// Bytes that are not valid UTF-8 are refused here, and the caller reports "bytes does not convert
// to text".
std::optional<std::string> to_text(const Value& v) {
  if (const auto* b = std::get_if<std::string>(&v); b != nullptr && is_valid_utf8(*b)) return *b;
  return std::nullopt;
}

// NULL gets no special treatment: the converters refuse it, which gives a text such as "column 2:
// NULL does not convert to int64".
template <class T, class Convert>
Result<T> read(const Row& row, std::size_t i, std::string_view type, Convert convert) {
  const Value* v = row.at(i);
  if (v == nullptr) return fail(missing(i));
  auto out = convert(*v);
  if (!out) return fail(mismatch(i, *v, type));
  return *std::move(out);
}

template <class T, class Convert>
Result<std::optional<T>> read_optional(const Row& row, std::size_t i, std::string_view type, Convert convert) {
  const Value* v = row.at(i);
  if (v == nullptr) return fail(missing(i));
  // Must come before the conversion, since the converters would refuse NULL and turn an empty
  // column into an error.
  if (std::holds_alternative<Null>(*v)) return std::optional<T>();
  auto out = convert(*v);
  if (!out) return fail(mismatch(i, *v, type));
  return std::optional<T>(*std::move(out));
}

}  // namespace

Result<std::int64_t> column_as_int64(const Row& row, std::size_t i) {
  return read<std::int64_t>(row, i, "int64", to_integer<std::int64_t>);
}
Result<std::int32_t> column_as_int32(const Row& row, std::size_t i) {
  return read<std::int32_t>(row, i, "int32", to_integer<std::int32_t>);
}
Result<double> column_as_double(const Row& row, std::size_t i) { return read<double>(row, i, "double", to_double); }
Result<std::string> column_as_text(const Row& row, std::size_t i) { return read<std::string>(row, i, "text", to_text); }
Result<std::optional<std::int64_t>> column_as_opt_int64(const Row& row, std::size_t i) {
  return read_optional<std::int64_t>(row, i, "int64", to_integer<std::int64_t>);
}
Result<std::optional<std::int32_t>> column_as_opt_int32(const Row& row, std::size_t i) {
  return read_optional<std::int32_t>(row, i, "int32", to_integer<std::int32_t>);
}
Result<std::optional<double>> column_as_opt_double(const Row& row, std::size_t i) {
  return read_optional<double>(row, i, "double", to_double);
}
Result<std::optional<std::string>> column_as_opt_string(const Row& row, std::size_t i) {
  return read_optional<std::string>(row, i, "text", to_text);
}

Result<std::string> column_as_string(const Row& row, std::size_t i) {
  // Dates and times are rendered first because to_text accepts only bytes; whatever else arrives
  // keeps to_text's rules, so NULL still fails.
  return read<std::string>(row, i, "text", [](const Value& v) -> std::optional<std::string> {
    if (const auto* d = std::get_if<Date>(&v)) return format_date(*d);
    if (const auto* t = std::get_if<Time>(&v)) return format_time(*t);
    return to_text(v);
  });
}

// Going through the int64 read means that the text "1" also counts as true, and that NULL is an
// error rather than false.
Result<bool> column_as_flag(const Row& row, std::size_t i) {
  auto value = column_as_int64(row, i);
  if (!value) return fail(std::move(value.error()));
  return *value != 0;
}

}  // namespace korvel::db
