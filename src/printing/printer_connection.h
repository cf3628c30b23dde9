#pragma once

#include <cstdint>
#include <string_view>

#include "util/result.h"

namespace korvel::printing {

// A TCP connection to a network printer, owned by one call and closed with it.
class PrinterConnection {
 public:
  // Connects to an IPv4 or IPv6 address literal, nothing else (no name, brackets, port
  // or blanks), within 5 seconds. No socket is made for an address that does not parse.
  // The failure is the "IO error: …" text.
  static Result<PrinterConnection> open(std::string_view address, std::uint16_t port);

  PrinterConnection(PrinterConnection&& other) noexcept;
  PrinterConnection& operator=(PrinterConnection&&) = delete;
  PrinterConnection(const PrinterConnection&) = delete;
  ~PrinterConnection();

  // Writes all of `bytes`, each write with a 5-second send time-out. A printer that
  // drops the line is an "IO error: …", never a signal.
  Result<void> send_all(std::string_view bytes);

 private:
  explicit PrinterConnection(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace korvel::printing
