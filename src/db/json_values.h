#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "db/value.h"
#include "json/writer.h"

namespace korvel::db {

// null → NULL, booleans → 0/1, integers → signed (or unsigned above the signed
// range), other numbers → double, strings → their bytes, arrays and objects →
// their compact JSON text (object members in ascending key order).
Value json_to_mysql_value(const nlohmann::json& value);

// Every element of a JSON array, converted in order; anything but an array gives no parameters.
Params collect_mysql_params(const nlohmann::json& values);
Params collect_mysql_params(const std::vector<nlohmann::json>& values);

// A result value as JSON: bytes that are not UTF-8 become "[BLOB:{n} bytes]",
// NaN and the infinities null, dates and times their text forms.
nlohmann::json mysql_value_to_json(const Value& value);
// The same value written straight to compact JSON text, byte for byte what
// writing mysql_value_to_json's answer gives, without the JSON value between.
void write_mysql_value(json::Writer& out, const Value& value);

}  // namespace korvel::db
