#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel {

// A variable of the process environment as text: absent when unset or not valid UTF-8.
std::optional<std::string> env_text(const char* name);

// The variable's text as above, else `fallback`.
std::string env_text_or(const char* name, std::string_view fallback);

// Sets (replacing) a variable of the process environment. Once other threads run, only
// inside change_environment().
Result<void> set_env(const char* name, std::string_view value);

// Runs `change` where the process environment may be written, and returns once it ran.
using EnvironmentWriter = std::function<void(const std::function<void()>& change)>;

// Installs the one writer of the environment (the window's main loop), or none again.
// Without one, changes run in place: start-up, before other threads exist, and tests.
void set_environment_writer(EnvironmentWriter writer);

// Every write of the environment after start-up goes through here: glibc can move the
// environment when a variable is added, under any thread that reads it meanwhile.
void change_environment(const std::function<void()>& change);

}  // namespace korvel
