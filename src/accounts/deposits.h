#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/account.h"
#include "util/result.h"

// Money into and out of an account: one transaction row, the account's balance in the
// named currency, its stored balance, and a two-line journal entry against a counter
// account (a cash or bank asset for deposits, the first expense account for withdrawals).
namespace korvel::accounts {

// `is_full` (depositing the whole balance, which would double it) is refused.
Result<records::AccountTransaction> deposit_account(db::DbState& state, std::int64_t account_id, double amount,
                                                    std::string currency, double rate, std::string transaction_date,
                                                    bool is_full, std::optional<std::string> notes);

// `is_full` withdraws the whole computed balance; a total above the balance is refused either way.
Result<records::AccountTransaction> withdraw_account(db::DbState& state, std::int64_t account_id, double amount,
                                                     std::string currency, double rate, std::string transaction_date,
                                                     bool is_full, std::optional<std::string> notes);

}  // namespace korvel::accounts
