/*
 * Acts as a small HTTP client on the loopback address: the request builders produce the exact text
 * for the wire, send_request writes it to a fresh socket, and parse splits the raw answer into
 * status, headers and body. The end of the answer is recognised only by the connection closing,
 * which is why the builders add "Connection: close". Any failure on the way ends in an answer with
 * status 0 rather than an exception from the socket code.
 */
#include "server/http_exchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace korvel::test {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 can be in a plain char.
std::string lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

HttpAnswer parse(const std::string& raw) {
  HttpAnswer answer;
  const auto head_end = raw.find("\r\n\r\n");
  // "HTTP/1.1 200" is 12 characters, with the status digits at index 9 to 11, so anything shorter
  // has no status to read.
  if (raw.size() < 12 || head_end == std::string::npos) return answer;
  answer.status = std::stoi(raw.substr(9, 3));
  std::size_t at = raw.find("\r\n") + 2;
  while (at < head_end) {
    // Finds an end even for the last header, because head_end points at that header's own "\r\n".
    const auto end = raw.find("\r\n", at);
    const std::string header_line = raw.substr(at, end - at);
    const auto colon = header_line.find(':');
    std::string value = header_line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    // A multimap keeps every value of a repeated header such as Set-Cookie.
    answer.headers.emplace(lower(header_line.substr(0, colon)), value);
    at = end + 2;
  }
  answer.body = raw.substr(head_end + 4);
  return answer;
}

}  // namespace

std::optional<std::string> HttpAnswer::header(std::string_view name) const {
  const auto found = headers.find(lower(name));
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

HttpAnswer send_request(std::uint16_t port, std::string_view request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string raw;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::size_t sent = 0;
    while (sent < request.size()) {
      // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a connection
      // closed by the server into an error return instead of a SIGPIPE that would end the test
      // process.
      const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    char chunk[16384];
    // Runs also after a broken-off send, so an answer given before the whole request was taken is
    // still read.
    while (true) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) break;
      raw.append(chunk, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return parse(raw);
}

std::string request_with_host(std::string_view method, std::string_view path, std::optional<std::string_view> host,
                              std::string_view headers) {
  std::string text = std::string(method) + " " + std::string(path) + " HTTP/1.1\r\n";
  if (host) text += "Host: " + std::string(*host) + "\r\n";
  text += "Connection: close\r\n";
  text += headers;
  text += "\r\n";
  return text;
}

std::string request_text(std::string_view method, std::string_view path, std::uint16_t port, std::string_view headers,
                         std::optional<std::string_view> body) {
  std::string all_headers(headers);
  // The length is added only with a body; an empty body still gets "Content-Length: 0", while
  // nullopt gets no such line.
  if (body) all_headers += "Content-Length: " + std::to_string(body->size()) + "\r\n";
  std::string text = request_with_host(method, path, "127.0.0.1:" + std::to_string(port), all_headers);
  if (body) text += *body;
  return text;
}

}  // namespace korvel::test
