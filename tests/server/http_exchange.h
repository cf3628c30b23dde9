#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::test {

// One answer of an HTTP server, read whole.
struct HttpAnswer {
  int status = 0;
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
};

// Sends `request` (the request's text as it goes on the wire) to 127.0.0.1:`port` and
// reads the answer to the end of the connection. Status 0 when nothing came back.
HttpAnswer send_request(std::uint16_t port, std::string_view request);

// A request with "Connection: close" and, when given, a body with its length.
// `headers` are whole header lines, each ended by "\r\n".
std::string request_text(std::string_view method, std::string_view path, std::uint16_t port,
                         std::string_view headers = "", std::optional<std::string_view> body = std::nullopt);

// The same without a Host header, or with the given one.
std::string request_with_host(std::string_view method, std::string_view path, std::optional<std::string_view> host,
                              std::string_view headers = "");

}  // namespace korvel::test
