#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/paginated_response.h"
#include "records/purchase.h"
#include "util/result.h"

namespace korvel::trade {

// One page of purchases, searched by date, notes or supplier name; each with the
// sum of its additional costs, read in the page statement itself.
Result<records::PaginatedResponse<records::Purchase>> get_purchases(db::DbState& state, std::int64_t page,
                                                                    std::int64_t per_page,
                                                                    const std::optional<std::string>& search,
                                                                    const std::optional<std::string>& sort_by,
                                                                    const std::optional<std::string>& sort_order);

// One page of purchase payments, searched by currency, notes or amount.
Result<records::PaginatedResponse<records::PurchasePayment>> get_purchase_payments(
    db::DbState& state, std::int64_t page, std::int64_t per_page, const std::optional<std::string>& search,
    const std::optional<std::string>& sort_by, const std::optional<std::string>& sort_order);

}  // namespace korvel::trade
