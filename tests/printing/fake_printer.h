#pragma once

#include <cstdint>
#include <string>

namespace korvel::test {

// A network printer on the loopback address that records the bytes it is sent.
class FakePrinter {
 public:
  // Listens on 127.0.0.1 (or ::1) at `port`, 0 for one the system picks.
  explicit FakePrinter(bool ipv6 = false, std::uint16_t port = 0);
  FakePrinter(const FakePrinter&) = delete;
  FakePrinter& operator=(const FakePrinter&) = delete;
  ~FakePrinter();

  bool listening() const { return fd_ >= 0; }
  std::uint16_t port() const { return port_; }

  // Whether a connection waits to be accepted (nothing was sent when there is none).
  bool has_caller() const;

  // Accepts the waiting connection and reads it to its end.
  std::string receive();

  // Accepts the waiting connection, reads a little of it, then drops the line with data
  // still unread (the system answers the sender with a reset).
  void drop_caller();

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 that nobody listens on.
std::uint16_t closed_port();

}  // namespace korvel::test
