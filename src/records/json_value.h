#pragma once

// Reading single JSON values into C++ values, with the refusal texts that the
// command interface shows ("invalid type: integer `5`, expected a string").
// Shared by the payload and row readers here and by the command arguments.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "util/result.h"

namespace korvel::records {

// What a value was, in the words of the refusal texts: "null", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"abc\"", "sequence", "map".
std::string describe_found(const nlohmann::json& value);

// "invalid type: {found}, expected {wanted}"
std::string invalid_type(const nlohmann::json& found, std::string_view wanted);
// "invalid value: {found}, expected {wanted}"
std::string invalid_value(const nlohmann::json& found, std::string_view wanted);

Result<std::int64_t> read_i64(const nlohmann::json& value);
Result<std::int32_t> read_i32(const nlohmann::json& value);
Result<std::uint16_t> read_u16(const nlohmann::json& value);
// Any number; an integer becomes the nearest double.
Result<double> read_f64(const nlohmann::json& value);
Result<bool> read_bool(const nlohmann::json& value);
Result<std::string> read_text(const nlohmann::json& value);

}  // namespace korvel::records
