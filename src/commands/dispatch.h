#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "util/result.h"

namespace korvel::commands {

struct AppState;

// Runs one command call from the interface. `args` are the call's arguments as the
// bridge parsed them (an object keyed by camelCase names).
// The value is the answer's compact JSON text; the failure is the bare error text
// that the interface's call rejects with: "Command {} not found" for a name that is
// not a command, an argument error, or the command's own error.
Result<std::string> dispatch_parsed(AppState& app, std::string_view name, const nlohmann::json& args);

// The same call with its arguments as JSON text (empty text counts as {}; text that is
// not JSON is a bytes payload, which every argument read refuses).
Result<std::string> dispatch_command(AppState& app, std::string_view name, std::string_view args_json);

}  // namespace korvel::commands
