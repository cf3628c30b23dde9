#include "commands/bindings.h"

namespace korvel::commands {

// Employees, salaries and deductions.
std::span<const Binding> staff_bindings() { return {}; }

}  // namespace korvel::commands
