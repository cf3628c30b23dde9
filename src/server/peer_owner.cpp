/*
 * Finds the user behind a local TCP connection by scanning text tables of sockets. The wanted
 * endpoints and the two addresses of each usable row are brought into one word form, so that a
 * match is plain equality. Tables are tried in the order given, and the first one to yield an
 * owner ends the search. The files are read afresh on each call, and nothing is kept between
 * calls.
 */
#include "server/peer_owner.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>

namespace korvel::server {

namespace {

// An address in the table's form: the bytes of the address in memory, each group of four
// printed as one native-order hexadecimal word ("0100007F" for 127.0.0.1 here).
struct TableAddress {
  std::array<std::uint32_t, 4> words{};
  std::size_t count = 0;
  std::uint16_t port = 0;

  bool operator==(const TableAddress&) const = default;
};

// The row's width picks the form: an IPv4 literal gives one word, or four mapped words for an IPv6
// row. An IPv6 literal has no one-word form, so it yields nothing, which equals no parsed row.
std::optional<TableAddress> from_endpoint(const Endpoint& endpoint, bool as_ipv6) {
  TableAddress out;
  out.port = endpoint.port;
  in_addr v4{};
  in6_addr v6{};
  if (::inet_pton(AF_INET, endpoint.address.c_str(), &v4) == 1) {
    if (!as_ipv6) {
      out.count = 1;
      std::memcpy(out.words.data(), &v4, sizeof v4);
      return out;
    }
    // The same address as an IPv6 socket sees it: ::ffff:a.b.c.d.
    v6.s6_addr[10] = 0xFF;
    v6.s6_addr[11] = 0xFF;
    std::memcpy(&v6.s6_addr[12], &v4, sizeof v4);
  } else if (::inet_pton(AF_INET6, endpoint.address.c_str(), &v6) != 1 || !as_ipv6) {
    return std::nullopt;
  }
  out.count = 4;
  std::memcpy(out.words.data(), &v6, sizeof v6);
  return out;
}

// "0100007F:1F95" into its address and port.
std::optional<TableAddress> parse_table_address(std::string_view text) {
  const auto colon = text.find(':');
  // The colon's position is the length of the address digits: 8 gives one word, 32 gives four. 16
  // and 24 pass too, but their counts equal no endpoint's.
  if (colon == std::string_view::npos || colon % 8 != 0 || colon == 0 || colon > 32) return std::nullopt;
  TableAddress out;
  out.count = colon / 8;
  try {
    for (std::size_t i = 0; i < out.count; ++i) {
      out.words[i] = static_cast<std::uint32_t>(std::stoul(std::string(text.substr(i * 8, 8)), nullptr, 16));
    }
    // The port is printed as a plain number, not as memory bytes: "1F95" is 8085, compared
    // directly with Endpoint::port.
    out.port = static_cast<std::uint16_t>(std::stoul(std::string(text.substr(colon + 1)), nullptr, 16));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return out;
}

std::optional<uid_t> find_in_table(const std::filesystem::path& table, const Endpoint& peer, const Endpoint& server) {
  std::ifstream in(table);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;  // the heading
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid;
    // The queue pair and the timer pair are each joined by a colon, so each reads as one field and
    // the uid is the eighth.
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid)) continue;
    const auto local_end = parse_table_address(local);
    const auto remote_end = parse_table_address(remote);
    if (!local_end || !remote_end) continue;
    const bool ipv6 = local_end->count == 4;
    // Both ends of a loopback connection can be listed, with the addresses swapped. Requiring the
    // peer as the local end picks the peer's socket, not the server's.
    if (local_end != from_endpoint(peer, ipv6) || remote_end != from_endpoint(server, ipv6)) continue;
    try {
      return static_cast<uid_t>(std::stoul(uid));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<uid_t> peer_owner_in(const Endpoint& peer, const Endpoint& server,
                                   std::initializer_list<std::filesystem::path> tables) {
  for (const auto& table : tables) {
    if (auto owner = find_in_table(table, peer, server)) return owner;
  }
  return std::nullopt;
}

std::optional<uid_t> peer_owner(const Endpoint& peer, const Endpoint& server) {
  return peer_owner_in(peer, server, {"/proc/net/tcp", "/proc/net/tcp6"});
}

}  // namespace korvel::server
