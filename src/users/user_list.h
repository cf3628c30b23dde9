#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "records/paginated_response.h"
#include "records/user.h"
#include "util/result.h"

namespace korvel::users {

// One page of the users, optionally searched and sorted by a column of a fixed list.
// It lives above the start-up layer because it is one of the shared paged lists.
Result<records::PaginatedResponse<records::User>> get_users(db::DbState& state, std::int64_t page,
                                                            std::int64_t per_page,
                                                            const std::optional<std::string>& search,
                                                            const std::optional<std::string>& sort_by,
                                                            const std::optional<std::string>& sort_order);

}  // namespace korvel::users
