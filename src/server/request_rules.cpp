/*
 * Checks the headers of a request by pure string comparison and builds the JSON error body. The
 * functions share no state and can be called in any order.
 */
#include "server/request_rules.h"

#include <algorithm>
#include <cctype>

#include "json/writer.h"
#include "util/text.h"

namespace korvel::server {

namespace {

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

bool host_allowed(std::string_view host, std::uint16_t port) {
  const std::string wanted_port = ":" + std::to_string(port);
  const std::string named = lower_ascii(host);
  // The port is required and the match is exact: for port 8080, "LocalHost:8080" passes, while
  // "localhost" alone does not.
  return named == "127.0.0.1" + wanted_port || named == "localhost" + wanted_port;
}

std::string own_origin(std::uint16_t port) { return "http://127.0.0.1:" + std::to_string(port); }

std::optional<std::string> allowed_origin(std::string_view origin, std::string_view interface_origin,
                                          std::uint16_t port) {
  if (origin == interface_origin || origin == own_origin(port)) return std::string(origin);
  return std::nullopt;
}

bool is_json_content_type(std::string_view content_type) {
  // Without a semicolon, find gives npos and substr keeps the whole value.
  const std::string essence = lower_ascii(trim_spaces_and_tabs(content_type.substr(0, content_type.find(';'))));
  const auto slash = essence.find('/');
  if (slash == std::string::npos || essence.substr(0, slash) != "application") return false;
  const std::string_view subtype = std::string_view(essence).substr(slash + 1);
  // The size test refuses a bare "+json" with nothing before it. "application/ld+json;
  // charset=utf-8" leaves the subtype "ld+json", which passes.
  return subtype == "json" || (subtype.size() > 5 && subtype.ends_with("+json"));
}

std::string error_body(std::string_view text) {
  std::string body = "{\"error\": ";
  json::append_text(body, text);
  body += "}";
  return body;
}

}  // namespace korvel::server
