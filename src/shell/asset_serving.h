#pragma once

#include <string>
#include <string_view>

#include "shell/assets.h"
#include "util/result.h"

namespace korvel::shell {

// What one request of the app's own origin is answered with.
struct ServedFile {
  std::string key;  // the table key that answered
  std::string bytes;
  std::string_view mime_type;
};

// Decodes %XX escapes; a malformed escape is kept as it is.
std::string percent_decode(std::string_view text);

// The content type of a file, by its name's extension.
std::string_view mime_type_for(std::string_view key);

// Serves a request path ("/assets/x.js", "/", "/Quorin%20LOGO.jpeg"): decoded,
// trailing "/" dropped, empty meaning "index.html"; a missing key falls back to
// key + ".html", key + "/index.html" and last "/index.html", so every path shows the page.
Result<ServedFile> serve_path(const AssetTable& table, std::string_view request_path);

}  // namespace korvel::shell
