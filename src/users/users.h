#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"
#include "records/login_response.h"
#include "records/user.h"
#include "util/result.h"

namespace korvel::users {

// Checks a user name or e-mail address and a password against the users table. A refusal
// (no such user, wrong password, an inactive account) is an answer with success false.
Result<records::LoginResponse> login_user(db::DbState& state, std::string_view username, std::string_view password);

// Stores a new ordinary account ("user" role, active) and answers it; a taken user name or
// e-mail address is an answer with success false. Either the account is stored and
// answered, or nothing is stored.
Result<records::LoginResponse> register_user(db::DbState& state, std::string_view username, std::string_view email,
                                             std::string_view password);

// The answered columns of a users row, in the order `map_user` reads them.
inline constexpr std::string_view kUserColumns =
    "id, username, email, full_name, phone, role, is_active, profile_picture, created_at, updated_at";
Result<records::User> map_user(const db::Row& row);

}  // namespace korvel::users
