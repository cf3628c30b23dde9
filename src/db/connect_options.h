#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvel::db {

// What a connection is opened with; everything else stays at the client's defaults.
struct ConnectOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 3306;
  std::optional<std::string> user;
  std::optional<std::string> password;
  std::optional<std::string> database;
};

}  // namespace korvel::db
