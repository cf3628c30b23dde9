#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// An application user as answered to the interface; the password hash never
// reaches this record.
struct User {
  std::int64_t id = 0;
  std::string username;
  std::string email;
  std::optional<std::string> full_name;
  std::optional<std::string> phone;
  std::string role;
  std::int64_t is_active = 0;  // 1 or 0: the interface reads a number here, not a flag
  std::optional<std::string> profile_picture;
  std::string created_at;
  std::string updated_at;

  static constexpr auto fields() {
    return std::tuple{
        field("id", &User::id),
        field("username", &User::username),
        field("email", &User::email),
        field("full_name", &User::full_name),
        field("phone", &User::phone),
        field("role", &User::role),
        field("is_active", &User::is_active),
        field("profile_picture", &User::profile_picture, Absent::LeaveOut),
        field("created_at", &User::created_at),
        field("updated_at", &User::updated_at),
    };
  }
};

}  // namespace korvel::records
