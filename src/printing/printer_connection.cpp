/*
 * Opens a TCP socket to an address literal and writes bytes to it with limited waits. The socket
 * starts non-blocking so that poll can limit the connect, then returns to blocking mode, where the
 * send time-out takes over. System errors are carried as errno values and turned into text at the
 * point of return.
 */
#include "printing/printer_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace korvel::printing {

namespace {

constexpr int kTimeoutMs = 5000;

std::unexpected<std::string> io_error(std::string_view why) { return fail("IO error: " + std::string(why)); }
std::unexpected<std::string> io_error_from(int error) { return io_error(std::strerror(error)); }

struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

std::optional<Address> parse_address(std::string_view text, std::uint16_t port) {
  const std::string literal(text);
  if (literal.find('\0') != std::string::npos) return std::nullopt;
  Address address;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address.storage);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&address.storage);
  if (::inet_pton(AF_INET, literal.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    // Ports travel high byte first: 9100 is 0x238C and must lie in memory as 23 8C on any machine.
    v4->sin_port = htons(port);
    address.length = sizeof(sockaddr_in);
  } else if (::inet_pton(AF_INET6, literal.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    address.length = sizeof(sockaddr_in6);
  } else {
    return std::nullopt;
  }
  return address;
}

// Waits for a non-blocking connect to finish; answers its errno, 0 when connected.
int finish_connect(int fd) {
  pollfd waiting{fd, POLLOUT, 0};
  int ready;
  do {
    ready = ::poll(&waiting, 1, kTimeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return errno;
  if (ready == 0) return ETIMEDOUT;
  // A socket also polls as writable when its connect failed, so the outcome is read from SO_ERROR:
  // 0 when connected, ECONNREFUSED when refused, for example.
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}

}  // namespace

Result<PrinterConnection> PrinterConnection::open(std::string_view address_text, std::uint16_t port) {
  const auto address = parse_address(address_text, port);
  if (!address) return io_error("invalid IP address syntax");

  const int fd = ::socket(address->storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return io_error_from(errno);
  // Takes ownership before the connect, so the early returns below close the descriptor through
  // the destructor.
  PrinterConnection connection(fd);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address->storage), address->length) != 0) {
    // EINPROGRESS is the usual answer of a non-blocking connect and means wait; other errors are
    // final.
    const int error = errno == EINPROGRESS ? finish_connect(fd) : errno;
    if (error != 0) return io_error_from(error);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return io_error_from(errno);
  return connection;
}

// The source is left with -1, which its destructor skips, so the descriptor is closed once.
PrinterConnection::PrinterConnection(PrinterConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

PrinterConnection::~PrinterConnection() {
  if (fd_ >= 0) ::close(fd_);
}

Result<void> PrinterConnection::send_all(std::string_view bytes) {
  const timeval timeout{kTimeoutMs / 1000, 0};
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0) return io_error_from(errno);
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // A send time-out shows as EAGAIN; say what it is.
    if (n < 0) return io_error_from(errno == EAGAIN || errno == EWOULDBLOCK ? ETIMEDOUT : errno);
    // One send may take only part: if 600 of 1000 bytes went, the next round starts at 600 with
    // 400 left.
    sent += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace korvel::printing
