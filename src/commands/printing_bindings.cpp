#include "commands/bindings.h"

namespace korvel::commands {

// Thermal receipts and the AI assistant's stored credentials.
std::span<const Binding> printing_bindings() { return {}; }

}  // namespace korvel::commands
