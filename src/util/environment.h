#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel {

// A variable of the process environment as text: absent when unset or not valid UTF-8.
std::optional<std::string> env_text(const char* name);

// The variable's text as above, else `fallback`.
std::string env_text_or(const char* name, std::string_view fallback);

// Sets (replacing) a variable of the process environment.
Result<void> set_env(const char* name, std::string_view value);

}  // namespace korvel
