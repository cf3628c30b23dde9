/*
 * Builds the connection options from environment variables, passing the port's text through a
 * strict parser that falls back to the default rather than report an error.
 */
#include "db/env_connect_options.h"

#include "util/environment.h"

namespace korvel::db {

std::uint16_t port_from_text(const std::optional<std::string>& text) {
  if (!text) return kDefaultPort;
  std::string_view digits = *text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return kDefaultPort;
  unsigned long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return kDefaultPort;
    value = value * 10 + static_cast<unsigned long>(c - '0');
    // Tested after each digit, so a long text cannot overflow value: "65536" gives the default on
    // its last digit, while "0003306" still gives 3306.
    if (value > 65535) return kDefaultPort;
  }
  return static_cast<std::uint16_t>(value);
}

db::ConnectOptions mysql_opts_from_env() {
  db::ConnectOptions options;
  options.host = env_text_or(kMysqlHost, kDefaultHost);
  options.port = port_from_text(env_text(kMysqlPort));
  options.user = env_text(kMysqlUser);
  options.password = env_text(kMysqlPassword);
  options.database = env_text(kMysqlDatabase);
  return options;
}

}  // namespace korvel::db
