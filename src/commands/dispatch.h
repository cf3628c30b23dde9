#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::commands {

struct AppState;

// Runs one command call from the interface. `args_json` is the JSON text of the
// call's arguments (an object keyed by camelCase names; empty text counts as {}).
// The value is the answer's compact JSON text; the failure is the bare error text
// that the interface's call rejects with: "Command {} not found" for a name that is
// not a command, an argument error, or the command's own error.
Result<std::string> dispatch_command(AppState& app, std::string_view name, std::string_view args_json);

}  // namespace korvel::commands
