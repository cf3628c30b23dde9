#pragma once

#include <span>

#include "commands/binding.h"

namespace korvel::commands {

// One list of binding lines per subsystem, each in its own <subsystem>_bindings.cpp.
// A new subsystem adds its list here and in command_table.cpp.
std::span<const Binding> database_bindings();
std::span<const Binding> startup_bindings();

}  // namespace korvel::commands
