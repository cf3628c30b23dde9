#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"
#include "records/user.h"

namespace korvel::records {

// The answer of login and registration; a refusal is an answer too (success false, no user).
struct LoginResponse {
  bool success = false;
  std::optional<User> user;
  std::string message;

  static constexpr auto fields() {
    return std::tuple{
        field("success", &LoginResponse::success),
        field("user", &LoginResponse::user),
        field("message", &LoginResponse::message),
    };
  }
};

}  // namespace korvel::records
