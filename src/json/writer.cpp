/*
 * Builds compact JSON text by appending to a string. Each value passes through before_value(),
 * which places the comma using has_items_, a stack with one flag per open container. key() writes
 * its own comma and sets after_key_, so the value after it adds none. Parsed nlohmann values are
 * walked recursively by write_any() through the same public calls, so they follow the same number
 * and text rules.
 */
#include "json/writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace korvel::json {

namespace {

// A template because the json and ordered_json types differ only in how their objects store
// members. Recursion goes as deep as the value is nested.
template <class Json>
void write_any(Writer& writer, const Json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      writer.null();
      break;
    case nlohmann::json::value_t::boolean:
      writer.boolean(value.template get<bool>());
      break;
    case nlohmann::json::value_t::number_integer:
      writer.integer(value.template get<std::int64_t>());
      break;
    case nlohmann::json::value_t::number_unsigned:
      writer.unsigned_integer(value.template get<std::uint64_t>());
      break;
    case nlohmann::json::value_t::number_float:
      writer.number(value.template get<double>());
      break;
    case nlohmann::json::value_t::string:
      writer.text(value.template get_ref<const std::string&>());
      break;
    // JSON has no binary form, so such a value becomes null.
    case nlohmann::json::value_t::binary:
      writer.null();
      break;
    case nlohmann::json::value_t::array:
      writer.begin_array();
      for (const auto& element : value) write_any(writer, element);
      writer.end_array();
      break;
    case nlohmann::json::value_t::object:
      writer.begin_object();
      for (auto it = value.begin(); it != value.end(); ++it) {
        writer.key(it.key());
        write_any(writer, it.value());
      }
      writer.end_object();
      break;
  }
}

}  // namespace

void append_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The sign is written apart so the rest works on a magnitude; signbit also catches negative
  // zero, which gives "-0.0".
  if (std::signbit(value)) out += '-';
  value = std::fabs(value);
  if (value == 0.0) {
    out += "0.0";
    return;
  }
  // Shortest round-trip digits, read back out of the scientific form "d.ddde±x".
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  (void)ec;
  std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  std::size_t e_at = sci.find('e');
  std::string digits;
  // Dropping the point leaves bare digits: 1234.5 is "1.2345e+03", so digits is "12345", exponent
  // 3 and n 5.
  for (char c : sci.substr(0, e_at))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = std::atoi(std::string(sci.substr(e_at + 1)).c_str());
  int n = static_cast<int>(digits.size());

  // Plain notation covers magnitudes from 0.00001 up to, but not including, 1e16.
  if (exponent >= -5 && exponent <= 15) {
    // All digits lie before the point, so zeros fill the gap: 1500 has digits "15" and exponent 3,
    // gets two zeros and becomes "1500.0".
    if (exponent >= n - 1) {
      out += digits;
      out.append(static_cast<std::size_t>(exponent - n + 1), '0');
      out += ".0";
    } else if (exponent >= 0) {
      // The point falls inside the digits: exponent 3 puts four of "12345" before it, giving
      // "1234.5".
      out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
      out += '.';
      out.append(digits, static_cast<std::size_t>(exponent + 1));
    } else {
      // For 0.00025 the digits are "25" and the exponent -4, so three zeros follow the point.
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
    return;
  }
  out += digits[0];
  // A single digit takes no point: 1e16 becomes "1e+16", while 1.5e-7 stays "1.5e-7".
  if (n > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  out += std::to_string(std::abs(exponent));
}

void append_text(std::string& out, std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto c = static_cast<unsigned char>(value[i]);
    // Bytes that need no escape are only passed over and later copied as one run. The unsigned
    // cast above keeps bytes from 0x80 up out of the control range, so UTF-8 passes unchanged.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(value, run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  // Copies what follows the last escape, or the whole text if there was none.
  out.append(value, run);
  out += '"';
}

// Must run exactly once before each value. A value after a key needs no comma, one at the top
// level has no container to mark, and in an array every element but the first gets a comma.
void Writer::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!has_items_.empty()) {
    if (has_items_.back()) *out_ += ',';
    has_items_.back() = true;
  }
}

void Writer::null() {
  before_value();
  *out_ += "null";
}

void Writer::boolean(bool value) {
  before_value();
  *out_ += value ? "true" : "false";
}

void Writer::integer(std::int64_t value) {
  before_value();
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
  // of room.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  out_->append(buf, end);
}

void Writer::unsigned_integer(std::uint64_t value) {
  before_value();
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  out_->append(buf, end);
}

void Writer::number(double value) {
  before_value();
  append_number(*out_, value);
}

void Writer::text(std::string_view value) {
  before_value();
  append_text(*out_, value);
}

void Writer::optional_text(const std::optional<std::string>& value) {
  if (value)
    text(*value);
  else
    null();
}

void Writer::optional_integer(const std::optional<std::int64_t>& value) {
  if (value)
    integer(*value);
  else
    null();
}

void Writer::optional_number(const std::optional<double>& value) {
  if (value)
    number(*value);
  else
    null();
}

void Writer::begin_object() {
  // Runs before the push, so the comma and the flag apply to the enclosing container and not to
  // the new one.
  before_value();
  *out_ += '{';
  has_items_.push_back(false);
}

void Writer::key(std::string_view name) {
  // Needs an open object, since back() on an empty stack is undefined.
  if (has_items_.back()) *out_ += ',';
  has_items_.back() = true;
  append_text(*out_, name);
  *out_ += ':';
  after_key_ = true;
}

void Writer::end_object() {
  // The parent's flag was set when this object began, so popping is enough for the next sibling to
  // get its comma.
  has_items_.pop_back();
  *out_ += '}';
}

void Writer::begin_array() {
  before_value();
  *out_ += '[';
  has_items_.push_back(false);
}

void Writer::end_array() {
  has_items_.pop_back();
  *out_ += ']';
}

// The text is appended unchecked and counts as one value, so the caller must pass exactly one
// complete JSON value.
void Writer::raw(std::string_view json) {
  before_value();
  *out_ += json;
}

void Writer::value(const nlohmann::json& value) { write_any(*this, value); }
void Writer::value(const nlohmann::ordered_json& value) { write_any(*this, value); }

std::string to_text(const nlohmann::json& value) {
  Writer writer;
  writer.value(value);
  // Moves the text out, which suits a local writer that is not used again.
  return writer.take();
}

std::string to_text(const nlohmann::ordered_json& value) {
  Writer writer;
  writer.value(value);
  return writer.take();
}

}  // namespace korvel::json
