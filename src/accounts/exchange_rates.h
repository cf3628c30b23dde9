#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/currency.h"
#include "util/result.h"

// Dated rates between ordered pairs of currencies, kept apart from each currency's own rate.
namespace korvel::accounts {

// The pair's latest rate dated on or before `date` (the latest of all without one); 1 when none.
Result<double> get_exchange_rate(db::DbState& state, std::int64_t from_currency_id, std::int64_t to_currency_id,
                                 std::optional<std::string> date);
Result<records::ExchangeRate> create_exchange_rate(db::DbState& state, std::int64_t from_currency_id,
                                                   std::int64_t to_currency_id, double rate, std::string date);
// Newest date first.
Result<std::vector<records::ExchangeRate>> get_exchange_rate_history(db::DbState& state, std::int64_t from_currency_id,
                                                                     std::int64_t to_currency_id);

}  // namespace korvel::accounts
