/*
 * Appends the newline before a single write, then flushes, so that each line leaves the stream's
 * buffer at once.
 */
#include "server/server_log.h"

#include <iostream>

namespace korvel::server {

namespace {

void write_line(std::ostream& out, std::string line) {
  line += '\n';
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
}

}  // namespace

void log_out(std::string line) { write_line(std::cout, std::move(line)); }
void log_error(std::string line) { write_line(std::cerr, std::move(line)); }

}  // namespace korvel::server
