#pragma once

#include <string>

#include "util/result.h"

namespace korvel::test {

// A private MariaDB in a short folder under /tmp: a fresh data directory, a
// free loopback port, utf8mb4. start_server writes what a client needs to
// `info_path` once the server answers; stop_server reads it back, stops the
// server and removes its folder.
Result<void> start_server(const std::string& info_path);
Result<void> stop_server(const std::string& info_path);
// Kills the server as a crash would and starts it again on the same data and port.
Result<void> restart_server(const std::string& info_path);

}  // namespace korvel::test
