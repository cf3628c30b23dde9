#pragma once

#include <string>

namespace korvel::server {

// The server's log: one whole line per event on standard output or standard error,
// written in one piece so that lines of several threads never mix. Never a body, a
// token or an address with its query.
void log_out(std::string line);
void log_error(std::string line);

}  // namespace korvel::server
