#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::server {

// One end of a TCP connection on this machine, as the server sees it.
struct Endpoint {
  std::string address;  // an IPv4 or IPv6 address literal
  std::uint16_t port = 0;
};

// The user that owns the peer's socket of a loopback connection: the socket whose local
// end is `peer` and whose remote end is `server`, looked up in the kernel's table of
// TCP sockets (/proc/net/tcp and tcp6). Nothing when no such socket is listed.
std::optional<uid_t> peer_owner(const Endpoint& peer, const Endpoint& server);

// The same lookup in the given table files (tests read their own).
std::optional<uid_t> peer_owner_in(const Endpoint& peer, const Endpoint& server,
                                   std::initializer_list<std::filesystem::path> tables);

}  // namespace korvel::server
