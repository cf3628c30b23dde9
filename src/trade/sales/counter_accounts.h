#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "db/database.h"
#include "util/result.h"

namespace korvel::trade {

// The accounts a sale and its payments post against, found by type and name.
inline constexpr std::string_view kReceivableAccountSql =
    "SELECT id FROM accounts WHERE account_type = 'Asset' AND name LIKE '%Receivable%' LIMIT 1";
inline constexpr std::string_view kRevenueAccountSql = "SELECT id FROM accounts WHERE account_type = 'Revenue' LIMIT 1";
inline constexpr std::string_view kCashOrBankAccountSql =
    "SELECT id FROM accounts WHERE account_type = 'Asset' AND (name LIKE '%Cash%' OR name LIKE '%Bank%') LIMIT 1";

// The first account the query names; none when there is no such account, in
// which case the caller posts nothing. A failed lookup is an error: the sale or
// payment is not stored without the entry it should have.
Result<std::optional<std::int64_t>> find_counter_account(db::Database& db, std::string_view sql);

}  // namespace korvel::trade
