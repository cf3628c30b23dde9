#include "db/json_values.h"

#include <cmath>

#include "json/writer.h"

namespace korvel::db {

Value json_to_mysql_value(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::boolean:
      return static_cast<std::int64_t>(value.get<bool>() ? 1 : 0);
    case nlohmann::json::value_t::number_integer:
      return value.get<std::int64_t>();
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
    default:
      return Null{};
  }
}

Params collect_mysql_params(const nlohmann::json& values) {
  Params out;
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

nlohmann::json mysql_value_to_json(const Value& value) {
  struct Visit {
    nlohmann::json operator()(const Null&) const { return nullptr; }
    nlohmann::json operator()(const std::string& bytes) const {
      if (is_valid_utf8(bytes)) return bytes;
      return "[BLOB:" + std::to_string(bytes.size()) + " bytes]";
    }
    nlohmann::json operator()(std::int64_t v) const { return v; }
    nlohmann::json operator()(std::uint64_t v) const { return v; }
    nlohmann::json operator()(float v) const { return (*this)(static_cast<double>(v)); }
    nlohmann::json operator()(double v) const {
      if (!std::isfinite(v)) return nullptr;
      return v;
    }
    nlohmann::json operator()(const Date& d) const { return format_date(d); }
    nlohmann::json operator()(const Time& t) const { return format_time(t); }
  };
  return std::visit(Visit{}, value);
}

}  // namespace korvel::db
