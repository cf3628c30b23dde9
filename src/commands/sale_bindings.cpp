#include "commands/bindings.h"

namespace korvel::commands {

// Sales, their lines and payments, discount codes and the stock report.
std::span<const Binding> sale_bindings() { return {}; }

}  // namespace korvel::commands
