/*
 * Stands in for a network printer by listening on the loopback address and handing back what a
 * sender writes. The socket opens in the constructor and stays open until the destructor. There is
 * no thread behind it: connections wait in the listen queue until receive() or drop_caller() takes
 * one each. closed_port() uses the same listening helper to find a port.
 */
#include "printing/fake_printer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvel::test {

namespace {

// A listening socket; its port through `port`.
int listen_on(bool ipv6, std::uint16_t wanted, std::uint16_t& port) {
  const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_storage address{};
  socklen_t length = 0;
  if (ipv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(wanted);
    v6->sin6_addr = in6addr_loopback;
    length = sizeof *v6;
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(wanted);
    v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof *v4;
  }
  // With port 0 the system picks one at bind, so the address is read back to learn it.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                    : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  return fd;
}

}  // namespace

FakePrinter::FakePrinter(bool ipv6, std::uint16_t port) { fd_ = listen_on(ipv6, port, port_); }

FakePrinter::~FakePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

// A listening socket polls readable once a connection waits; the zero timeout makes this return at
// once.
bool FakePrinter::has_caller() const {
  pollfd waiting{fd_, POLLIN, 0};
  return ::poll(&waiting, 1, 0) == 1;
}

// Blocks until somebody connects, and then until the sender closes its side. A read error also
// ends the loop and keeps the bytes so far.
std::string FakePrinter::receive() {
  const int caller = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (caller < 0) return {};
  std::string bytes;
  char chunk[65536];
  while (true) {
    const ssize_t n = ::read(caller, chunk, sizeof chunk);
    if (n <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(caller);
  return bytes;
}

void FakePrinter::drop_caller() {
  const int caller = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (caller < 0) return;
  char chunk[1024];
  (void)::read(caller, chunk, sizeof chunk);
  ::close(caller);
}

// Binding to port 0 finds a free port, and closing the socket leaves it without a listener.
std::uint16_t closed_port() {
  std::uint16_t port = 0;
  const int fd = listen_on(false, 0, port);
  ::close(fd);
  return port;
}

}  // namespace korvel::test
