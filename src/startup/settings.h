#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/env_connect_options.h"
#include "records/env_config.h"
#include "util/result.h"

namespace korvel::startup {

// The `.env` written when the data folder has none; exactly 215 bytes.
extern const std::string_view kEnvTemplate;

// The settings as the connection form sees them, defaults filled in; `has_env_file` says
// whether anything is at `.env` in the data folder.
records::EnvConfig get_env_config();

// Rewrites the data folder's `.env` in place with the five values (mode 0600), then sets
// them in the environment through change_environment(), from any thread. Refuses a value
// holding CR, LF or NUL before writing anything.
Result<void> save_env_config(std::string_view host, std::uint16_t port, std::string_view user,
                             std::string_view password, std::string_view database);

// The settings as one URL, user and password percent-encoded:
// "mysql://user:password@host:port/database".
std::string get_mysql_connection_string();

// Sets the five variables, in key order, replacing what they held. Once other threads
// run, only inside change_environment().
Result<void> set_connection_env(const std::string (&values)[5]);

// Pure form of the in-place rewrite: `base` is the old file text, values in key order.
std::string rewrite_env_text(std::string_view base, const std::string (&values)[5]);

// Percent-encodes every byte but letters, digits and "-._~".
std::string percent_encode(std::string_view text);

}  // namespace korvel::startup
