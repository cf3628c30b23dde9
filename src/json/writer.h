#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace korvel::json {

// Appends the system's compact JSON form to a buffer: no whitespace, keys in the
// order they are written, doubles in their shortest round-trip form (a whole
// number keeps ".0", NaN and the infinities become null), texts escaped with the
// minimum the format needs (non-ASCII bytes and "/" pass through unchanged).
//
// Separators are placed automatically: call key() before each object member's
// value, and write array elements one after another.
class Writer {
 public:
  Writer() = default;
  explicit Writer(std::string& out) : out_(&out) {}

  void null();
  void boolean(bool value);
  void integer(std::int64_t value);
  void unsigned_integer(std::uint64_t value);
  void number(double value);
  void text(std::string_view value);

  void optional_text(const std::optional<std::string>& value);
  void optional_integer(const std::optional<std::int64_t>& value);
  void optional_number(const std::optional<double>& value);

  void begin_object();
  void key(std::string_view name);
  void end_object();
  void begin_array();
  void end_array();

  // A JSON value that is already in its final compact form.
  void raw(std::string_view json);
  // Any parsed JSON value, objects keeping the order nlohmann iterates them in.
  void value(const nlohmann::json& value);
  void value(const nlohmann::ordered_json& value);

  std::string& buffer() { return *out_; }
  std::string take() { return std::move(*out_); }

 private:
  void before_value();

  std::string own_;
  std::string* out_ = &own_;
  // One entry per open container: whether a member or element was written yet.
  std::vector<bool> has_items_;
  bool after_key_ = false;
};

// The number and text rules on their own, for callers that build text directly.
void append_number(std::string& out, double value);
void append_text(std::string& out, std::string_view value);

// Writes one parsed JSON value in the compact form.
std::string to_text(const nlohmann::json& value);
std::string to_text(const nlohmann::ordered_json& value);

}  // namespace korvel::json
