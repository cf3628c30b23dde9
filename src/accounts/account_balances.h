#pragma once

#include <cstdint>
#include <vector>

#include "db/database.h"
#include "records/account.h"
#include "records/small_answers.h"
#include "util/result.h"

// Reading an account's money: computed balance, transactions, per-currency balances,
// and the comparison of a per-currency balance with the account's journal lines.
namespace korvel::accounts {

Result<double> get_account_balance(db::DbState& state, std::int64_t account_id);
// Newest business date first, then newest creation.
Result<std::vector<records::AccountTransaction>> get_account_transactions(db::DbState& state, std::int64_t account_id);
Result<std::vector<records::AccountCurrencyBalance>> get_all_account_balances(db::DbState& state,
                                                                              std::int64_t account_id);
// 0 for a currency the account never used.
Result<double> get_account_balance_by_currency(db::DbState& state, std::int64_t account_id, std::int64_t currency_id);
// Balanced when |per-currency balance − (journal debits − credits)| < 0.01.
Result<records::BalanceReconciliation> reconcile_account_balance(db::DbState& state, std::int64_t account_id,
                                                                 std::int64_t currency_id);

}  // namespace korvel::accounts
