#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "util/result.h"

namespace korvel::accounts {

// The counter accounts an entry posts against, each the first account of its kind: the
// cash or bank account of a deposit and of a sale payment's debit, the expense account
// of a withdrawal, the receivable and revenue accounts of a sale.
inline constexpr std::string_view kCashOrBankAccountSql =
    "SELECT id FROM accounts WHERE account_type = 'Asset' AND (name LIKE '%Cash%' OR name LIKE '%Bank%') LIMIT 1";
inline constexpr std::string_view kExpenseAccountSql = "SELECT id FROM accounts WHERE account_type = 'Expense' LIMIT 1";
inline constexpr std::string_view kReceivableAccountSql =
    "SELECT id FROM accounts WHERE account_type = 'Asset' AND name LIKE '%Receivable%' LIMIT 1";
inline constexpr std::string_view kRevenueAccountSql = "SELECT id FROM accounts WHERE account_type = 'Revenue' LIMIT 1";

// Locks `accounts` and the counter accounts that `counter_sqls` find, and answers the
// counters in the order of their queries; none for a kind no account is of, in which
// case the caller posts nothing. A counter is found by a plain read before it is locked:
// when another till deleted it (or made it no counter) meanwhile, it is found again under
// the lock and the one found then is locked too, so that no line of the entry names an
// account that is gone. That lock keeps the order by id: a counter found then below an id
// already held ends the attempt as a lock conflict, and the transaction scope runs the
// caller again, whose first look now finds it. A failed lookup is an error, "Failed to find counter account: "
// and the cause: nothing is stored without the entry it should have.
Result<std::vector<std::optional<std::int64_t>>> lock_with_counters(
    db::Database& db, std::initializer_list<std::optional<std::int64_t>> accounts,
    std::initializer_list<std::string_view> counter_sqls);

}  // namespace korvel::accounts
