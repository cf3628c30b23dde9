#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/sale.h"
#include "util/result.h"

namespace korvel::trade {

// Records a payment: books it into the receiving account when one is named, brings the
// sale's paid amount up to date and posts cash or bank against receivable.
Result<records::SalePayment> create_sale_payment(db::DbState& state, std::int64_t sale_id,
                                                 std::optional<std::int64_t> account_id,
                                                 std::optional<std::int64_t> currency_id, double exchange_rate,
                                                 double amount, const std::string& date);

}  // namespace korvel::trade
