#pragma once

#include <span>

#include "commands/binding.h"

namespace korvel::commands {

// One list of binding lines per subsystem, each in its own <subsystem>_bindings.cpp.
// A new subsystem adds its list here and in command_table.cpp.
std::span<const Binding> database_bindings();
std::span<const Binding> startup_bindings();
std::span<const Binding> accounts_bindings();
std::span<const Binding> catalogue_bindings();
std::span<const Binding> purchase_bindings();
std::span<const Binding> sale_bindings();
std::span<const Binding> staff_bindings();
std::span<const Binding> printing_bindings();

}  // namespace korvel::commands
