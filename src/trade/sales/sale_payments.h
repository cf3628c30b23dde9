#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "records/sale.h"
#include "util/result.h"

namespace korvel::trade {

// The sale's payments, newest payment date first, the later recorded first within a date.
Result<std::vector<records::SalePayment>> get_sale_payments(db::DbState& state, std::int64_t sale_id);

// Removes the payment row and brings the sale's paid amount up to date; the account
// booking and the journal entry of the payment stay.
Result<std::string> delete_sale_payment(db::DbState& state, std::int64_t id);

// Sets the sale's paid_amount to the sum of its payments' amounts, in the caller's scope.
Result<void> recompute_paid_amount(db::Database& db, std::int64_t sale_id);

}  // namespace korvel::trade
