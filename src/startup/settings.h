#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/connect_options.h"
#include "records/env_config.h"
#include "util/result.h"

namespace korvel::startup {

// The five connection settings live in the process environment under these names.
inline constexpr const char* kMysqlHost = "MYSQL_HOST";
inline constexpr const char* kMysqlPort = "MYSQL_PORT";
inline constexpr const char* kMysqlUser = "MYSQL_USER";
inline constexpr const char* kMysqlPassword = "MYSQL_PASSWORD";
inline constexpr const char* kMysqlDatabase = "MYSQL_DATABASE";

inline constexpr std::string_view kDefaultHost = "127.0.0.1";
inline constexpr std::uint16_t kDefaultPort = 3306;
inline constexpr std::string_view kDefaultDatabase = "korvel";

// The `.env` written when the data folder has none; exactly 215 bytes.
extern const std::string_view kEnvTemplate;

// The port rule: absent or malformed gives 3306; digits with an optional single "+", 0..65535.
std::uint16_t port_from_text(const std::optional<std::string>& text);

// Connection options from the environment: host and port default; user, password and
// database stay absent when their variable is unset (an empty value is kept as empty).
db::ConnectOptions mysql_opts_from_env();

// The settings as the connection form sees them, defaults filled in; `has_env_file` says
// whether anything is at `.env` in the data folder.
records::EnvConfig get_env_config();

// Rewrites the data folder's `.env` in place with the five values (mode 0600), then sets
// them in the environment. Refuses a value holding CR, LF or NUL before writing anything.
Result<void> save_env_config(std::string_view host, std::uint16_t port, std::string_view user,
                             std::string_view password, std::string_view database);

// The settings as one URL, user and password percent-encoded:
// "mysql://user:password@host:port/database".
std::string get_mysql_connection_string();

// Sets the five variables, in key order, replacing what they held.
Result<void> set_connection_env(const std::string (&values)[5]);

// Pure form of the in-place rewrite: `base` is the old file text, values in key order.
std::string rewrite_env_text(std::string_view base, const std::string (&values)[5]);

// Percent-encodes every byte but letters, digits and "-._~".
std::string percent_encode(std::string_view text);

}  // namespace korvel::startup
