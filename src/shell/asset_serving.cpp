/*
 * Turns a request path into an embedded file with its content type. The path is decoded and
 * normalised to a key with a leading slash, then a list of candidate keys is tried against the
 * asset table until one is present.
 */
#include "shell/asset_serving.h"

#include <array>
#include <utility>

namespace korvel::shell {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only `text` is folded to lower case, so `suffix` must already be lower case, as the table's
// extensions are.
bool ends_with_ci(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  auto tail = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kMimeTypes{{
    {".html", "text/html"},
    {".htm", "text/html"},
    {".css", "text/css"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".json", "application/json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpeg", "image/jpeg"},
    {".jpg", "image/jpeg"},
    {".gif", "image/gif"},
    {".ico", "image/x-icon"},
    {".mp3", "audio/mpeg"},
    {".woff", "application/font-woff"},
    {".woff2", "application/font-woff"},
    {".ttf", "font/ttf"},
    {".eot", "application/vnd.ms-fontobject"},
    {".md", "text/markdown"},
    {".txt", "text/plain"},
}};

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the percent sign: in "%20" the last index is 2, below the size 3,
    // but a trailing "%2" is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hex_value(text[i + 1]);
      int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the percent sign. Decoded output is not
        // scanned again, so "%2541" becomes "%41".
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string_view mime_type_for(std::string_view key) {
  for (const auto& [extension, type] : kMimeTypes) {
    if (ends_with_ci(key, extension)) return type;
  }
  return "application/octet-stream";
}

Result<ServedFile> serve_path(const AssetTable& table, std::string_view request_path) {
  std::string path = percent_decode(request_path);
  // Only one trailing slash goes. "/" becomes empty, then "index.html", and finally the key
  // "/index.html".
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (path.empty()) path = "index.html";
  const std::string key = path.front() == '/' ? path : "/" + path;

  // The order sets the precedence: "/about" tries "/about", "/about.html", "/about/index.html" and
  // then the main page.
  for (const std::string& candidate : {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
    if (table.find(candidate) == nullptr) continue;
    KORVEL_TRY(std::string bytes, table.read(candidate));
    // The type follows the key that answered, not the request: "/about" served from "/about.html"
    // is text/html.
    return ServedFile{candidate, std::move(bytes), mime_type_for(candidate)};
  }
  return fail("Asset not found: " + key);
}

}  // namespace korvel::shell
