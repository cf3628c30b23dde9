#include "commands/bindings.h"

namespace korvel::commands {

// Units and unit groups, products, customers, suppliers and services.
std::span<const Binding> catalogue_bindings() { return {}; }

}  // namespace korvel::commands
