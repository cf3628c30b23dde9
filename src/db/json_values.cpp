/*
 * Converts between JSON and database values in both directions: JSON into statement parameters,
 * and result values into JSON. The outgoing direction has one set of rules, describe_value, which
 * visits the value and makes one call on a sink. The sink is either JsonBuilder or the text
 * writer, so a rule changed there changes both outputs together. A round trip does not keep each
 * type: true goes in as 1 and comes back as a number.
 */
#include "db/json_values.h"

#include <cmath>
#include <string>
#include <string_view>
#include <variant>

#include "json/writer.h"
#include "util/text.h"

namespace korvel::db {

Value json_to_mysql_value(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::boolean:
      return static_cast<std::int64_t>(value.get<bool>() ? 1 : 0);
    case nlohmann::json::value_t::number_integer:
      return value.get<std::int64_t>();
    // The nlohmann parser stores non-negative integers as unsigned, so a plain 5 arrives here and
    // is bound as signed. Only values above 9223372036854775807 stay unsigned.
    case nlohmann::json::value_t::number_unsigned: {
      auto u = value.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(u);
      return u;
    }
    case nlohmann::json::value_t::number_float:
      return value.get<double>();
    case nlohmann::json::value_t::string:
      return value.get<std::string>();
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::object:
      return json::to_text(value);
    // JSON null ends here, and so does any kind not listed above: it is bound as NULL, not
    // refused.
    default:
      return Null{};
  }
}

Params collect_mysql_params(const nlohmann::json& values) {
  Params out;
  // Iterating a JSON object visits its member values and a scalar counts as one element, so
  // without this test {"a":1} would give one parameter.
  if (!values.is_array()) return out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(json_to_mysql_value(v));
  return out;
}

Params collect_mysql_params(const std::vector<nlohmann::json>& values) {
  Params out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(json_to_mysql_value(v));
  return out;
}

namespace {

// The one description of a result value's JSON form, told to a sink with the
// writer's value calls: the writer itself, or the builder of a JSON value.
template <class Sink>
void describe_value(const Value& value, Sink& sink) {
  struct Visit {
    Sink& sink;
    void operator()(const Null&) const { sink.null(); }
    void operator()(const std::string& bytes) const {
      // nlohmann's dump throws by default on a string that is not UTF-8, so such bytes are
      // replaced by their count: FF FE 00 gives "[BLOB:3 bytes]".
      if (is_valid_utf8(bytes))
        sink.text(bytes);
      else
        sink.text("[BLOB:" + std::to_string(bytes.size()) + " bytes]");
    }
    void operator()(std::int64_t v) const { sink.integer(v); }
    void operator()(std::uint64_t v) const { sink.unsigned_integer(v); }
    void operator()(float v) const { (*this)(static_cast<double>(v)); }
    void operator()(double v) const {
      if (std::isfinite(v))
        sink.number(v);
      else
        sink.null();
    }
    // The temporary text lives only until this call ends, so a sink has to copy what it is given,
    // as JsonBuilder does.
    void operator()(const Date& d) const { sink.text(date_text(d).view()); }
    void operator()(const Time& t) const { sink.text(time_text(t).view()); }
  };
  std::visit(Visit{sink}, value);
}

// Its method names and parameters must match the writer's calls used in describe_value, since the
// template binds to either by name.
struct JsonBuilder {
  nlohmann::json out;
  void null() { out = nullptr; }
  void integer(std::int64_t v) { out = v; }
  void unsigned_integer(std::uint64_t v) { out = v; }
  void number(double v) { out = v; }
  void text(std::string_view v) { out = v; }
};

}  // namespace

nlohmann::json mysql_value_to_json(const Value& value) {
  JsonBuilder builder;
  describe_value(value, builder);
  // A member is not moved implicitly on return; without the move the JSON value would be copied.
  return std::move(builder.out);
}

void write_mysql_value(json::Writer& out, const Value& value) { describe_value(value, out); }

}  // namespace korvel::db
