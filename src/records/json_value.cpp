/*
 * Converts single JSON values to C++ types and words the refusal when one doesn't fit. The read
 * functions test the JSON kind first: a wrong kind fails through invalid_type, and an integer
 * outside the target range fails through invalid_value. Both texts get their middle part from
 * describe_found, which prints scalars with their value and arrays or objects by kind alone. No
 * state is shared, so the functions can be called in any order.
 */
#include "records/json_value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace korvel::records {

namespace {

// The shortest digits that read back as the same double, laid out in plain
// decimal notation, keeping ".0" on a whole number: 1.5, 3.0, 0.0000001, and
// 1e23 as 100000000000000000000000.0 (not the exact 99999999999999991611392.0).
std::string float_text(double value) {
  // NaN and infinity have no digits or exponent, so they must leave before the parsing below.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buf[32]{};  // zeroed: atoi below reads the exponent up to its end
  const char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
  const std::string_view scientific(buf, static_cast<std::size_t>(end - buf));
  const std::size_t e_at = scientific.find('e');
  // atoi accepts the explicit plus sign that to_chars writes, as in "1.5e+00".
  const int exponent = std::atoi(scientific.data() + e_at + 1);
  std::string digits;
  // Keeps digits alone, dropping the point and a leading minus; the sign is added back separately.
  for (char c : scientific.substr(0, e_at))
    if (c >= '0' && c <= '9') digits += c;
  // signbit rather than value < 0, so that negative zero gives "-0.0".
  std::string text = std::signbit(value) ? "-" : "";
  // 0.00015 arrives as "1.5e-04": exponent -4 gives three zeros, then the digits 15.
  if (exponent < 0) return text + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  // 1e23 has the single digit 1 and whole = 24, so 23 zeros are appended before ".0".
  if (whole >= digits.size()) return text + digits + std::string(whole - digits.size(), '0') + ".0";
  // 1234.5 has digits 12345 and exponent 3, so the point goes after four digits.
  return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

// A quoted literal: quote, backslash and control characters escaped.
std::string quoted_literal(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  auto hex_escape = [&](unsigned code) {
    out += "\\u{";
    if (code >= 16) out += kHex[code >> 4];
    out += kHex[code & 0xF];
    out += '}';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          hex_escape(c);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
          hex_escape(static_cast<unsigned char>(text[++i]));  // a C1 control character
        } else {
          // Bytes of other multi-byte characters pass through unchanged, which keeps UTF-8 text
          // intact.
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string describe_integer(const nlohmann::json& value) {
  std::string digits = value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                                  : std::to_string(value.get<std::int64_t>());
  return "integer `" + digits + "`";
}

// Reads a JSON integer into an integral type, refusing non-integers and values out of range.
template <class I>
Result<I> read_integer(const nlohmann::json& value, std::string_view wanted) {
  // Unsigned must be tested first, because is_number_integer is true for unsigned values too and
  // reading a huge one as int64_t would turn it negative.
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return fail(invalid_value(value, wanted));
    return static_cast<I>(v);
  }
  if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    // The v > 0 guard matters: a negative v cast to unsigned would look enormous and be refused
    // even for a signed target. For uint16_t the minimum is 0, so -1 fails on the first test.
    if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
        (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())))
      return fail(invalid_value(value, wanted));
    return static_cast<I>(v);
  }
  // Floats land here even when whole: 5.0 is refused as a wrong type, not rounded to 5.
  return fail(invalid_type(value, wanted));
}

}  // namespace

std::string describe_found(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return describe_integer(value);
    case nlohmann::json::value_t::number_float:
      return "floating point `" + float_text(value.get<double>()) + "`";
    case nlohmann::json::value_t::string:
      return "string " + quoted_literal(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    case nlohmann::json::value_t::binary:
      return "byte array";
    case nlohmann::json::value_t::discarded:
      break;
  }
  return "null";
}

std::string invalid_type(const nlohmann::json& found, std::string_view wanted) {
  return "invalid type: " + describe_found(found) + ", expected " + std::string(wanted);
}

std::string invalid_value(const nlohmann::json& found, std::string_view wanted) {
  return "invalid value: " + describe_found(found) + ", expected " + std::string(wanted);
}

Result<std::int64_t> read_i64(const nlohmann::json& value) { return read_integer<std::int64_t>(value, "i64"); }
Result<std::int32_t> read_i32(const nlohmann::json& value) { return read_integer<std::int32_t>(value, "i32"); }
Result<std::uint16_t> read_u16(const nlohmann::json& value) { return read_integer<std::uint16_t>(value, "u16"); }

// Integers above 2^53 may lose precision: 9007199254740993 becomes 9007199254740992.
Result<double> read_f64(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
  if (value.is_number_float()) return value.get<double>();
  return fail(invalid_type(value, "f64"));
}

// No coercion: 0, 1 and "true" are refused.
Result<bool> read_bool(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  return fail(invalid_type(value, "a boolean"));
}

Result<std::string> read_text(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  return fail(invalid_type(value, "a string"));
}

}  // namespace korvel::records
