#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::server {

// The rules every request of the local AI server meets, apart from its handler.

// Whether the Host header names this server (127.0.0.1 or localhost, at its port).
// Any other name would let a web page whose domain points at 127.0.0.1 reach it.
bool host_allowed(std::string_view host, std::uint16_t port);

// The server's own origin, "http://127.0.0.1:{port}".
std::string own_origin(std::uint16_t port);

// The origin to allow for a request's Origin header: the header's value itself when it is
// the interface's origin or the server's own, else nothing.
std::optional<std::string> allowed_origin(std::string_view origin, std::string_view interface_origin,
                                          std::uint16_t port);

// Whether a Content-Type names JSON: its essence (type/subtype, parameters left out) is
// application/json or an application type ending in "+json".
bool is_json_content_type(std::string_view content_type);

// The error layout of a JSON answer: {"error": "…"}, the text escaped as a JSON string.
std::string error_body(std::string_view text);

}  // namespace korvel::server
