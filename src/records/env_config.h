/*
 * Carries connection settings to the JSON writer in a fixed key order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "records/describe.h"

namespace korvel::records {

// The connection settings of the settings file, as get_env_config answers them.
struct EnvConfig {
  bool has_env_file = false;
  std::string host;
  // Sixteen unsigned bits hold 0 to 65535, and write() has a branch for exactly this type; another
  // width such as uint32_t would stop at its static_assert.
  std::uint16_t port = 0;
  std::string user;
  std::string password;
  std::string database;

  static constexpr auto fields() {
    return std::tuple{
        field("has_env_file", &EnvConfig::has_env_file),
        field("host", &EnvConfig::host),
        field("port", &EnvConfig::port),
        field("user", &EnvConfig::user),
        field("password", &EnvConfig::password),
        field("database", &EnvConfig::database),
    };
  }
};

}  // namespace korvel::records
