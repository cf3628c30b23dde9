#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"
#include "records/login_response.h"
#include "records/paginated_response.h"
#include "records/user.h"
#include "util/result.h"

namespace korvel::startup {

// Checks a user name or e-mail address and a password against the users table. A refusal
// (no such user, wrong password, an inactive account) is an answer with success false.
Result<records::LoginResponse> login_user(db::DbState& state, std::string_view username, std::string_view password);

// Stores a new ordinary account ("user" role, active) and answers it; a taken user name or
// e-mail address is an answer with success false. Either the account is stored and
// answered, or nothing is stored.
Result<records::LoginResponse> register_user(db::DbState& state, std::string_view username, std::string_view email,
                                             std::string_view password);

// One page of the users, optionally searched and sorted by a column of a fixed list.
Result<records::PaginatedResponse<records::User>> get_users(db::DbState& state, std::int64_t page,
                                                            std::int64_t per_page,
                                                            const std::optional<std::string>& search,
                                                            const std::optional<std::string>& sort_by,
                                                            const std::optional<std::string>& sort_order);

}  // namespace korvel::startup
