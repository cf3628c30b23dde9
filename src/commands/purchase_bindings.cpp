#include "commands/bindings.h"

namespace korvel::commands {

// Purchases, their lines, additional costs and payments, and batch stock.
std::span<const Binding> purchase_bindings() { return {}; }

}  // namespace korvel::commands
