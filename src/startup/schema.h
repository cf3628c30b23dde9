#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::db {
class Database;
}

namespace korvel::startup {

// Brings the open database up to the full schema: creates whichever of the
// application's tables are missing, seeds the tables it created and adds the
// reports' date indexes where they are missing. Cheap when everything is there
// (two queries). Runs on the given connection only.
Result<void> init_schema(db::Database& db);

// The first user ("testuser", role admin) signs in with these settings from the
// environment; an unset or empty variable takes the default.
inline constexpr const char* kFirstUserEmailVar = "KORVEL_FIRST_USER_EMAIL";
inline constexpr const char* kFirstUserPasswordVar = "KORVEL_FIRST_USER_PASSWORD";
inline constexpr std::string_view kDefaultFirstUserEmail = "admin@korvel.local";
inline constexpr std::string_view kDefaultFirstUserPassword = "123";

struct FirstUserSettings {
  std::string email;
  std::string password;
};
FirstUserSettings first_user_settings();

}  // namespace korvel::startup
