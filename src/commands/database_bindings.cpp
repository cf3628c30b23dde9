#include "commands/bindings.h"

namespace korvel::commands {

// The generic database commands.
std::span<const Binding> database_bindings() { return {}; }

}  // namespace korvel::commands
