#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/paginated_response.h"
#include "records/sale.h"
#include "util/result.h"

namespace korvel::trade {

// One page of sale headers, searched in the date, the notes and the customer's name
// and phone; newest first unless sorted by date, created_at, paid_amount or total_amount.
Result<records::PaginatedResponse<records::Sale>> get_sales(db::DbState& state, std::int64_t page,
                                                            std::int64_t per_page,
                                                            const std::optional<std::string>& search,
                                                            const std::optional<std::string>& sort_by,
                                                            const std::optional<std::string>& sort_order);

}  // namespace korvel::trade
