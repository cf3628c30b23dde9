#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/connect_options.h"

namespace korvel::db {

// The five connection settings live in the process environment under these names.
inline constexpr const char* kMysqlHost = "MYSQL_HOST";
inline constexpr const char* kMysqlPort = "MYSQL_PORT";
inline constexpr const char* kMysqlUser = "MYSQL_USER";
inline constexpr const char* kMysqlPassword = "MYSQL_PASSWORD";
inline constexpr const char* kMysqlDatabase = "MYSQL_DATABASE";

inline constexpr std::string_view kDefaultHost = "127.0.0.1";
inline constexpr std::uint16_t kDefaultPort = 3306;
inline constexpr std::string_view kDefaultDatabase = "korvel";

// The port rule: absent or malformed gives 3306; digits with an optional single "+", 0..65535.
std::uint16_t port_from_text(const std::optional<std::string>& text);

// Connection options from the environment: host and port default; user, password and
// database stay absent when their variable is unset (an empty value is kept as empty).
ConnectOptions mysql_opts_from_env();

}  // namespace korvel::db
