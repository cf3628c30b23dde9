#include "commands/bindings.h"

namespace korvel::commands {

// Accounts, balances, deposits and withdrawals, the journal, currencies, the chart of accounts and expenses.
std::span<const Binding> accounts_bindings() { return {}; }

}  // namespace korvel::commands
