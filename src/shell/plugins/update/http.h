#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::shell::update {

struct DownloadEvents {
  std::function<void(std::optional<std::uint64_t> content_length)> started;
  std::function<void(std::size_t chunk_length)> progress;
};

// GET a whole body; anything but a 2xx answer is a failure. Redirects are followed,
// to plain http only when `allow_insecure`, so an HTTPS address cannot lead off HTTPS.
Result<std::string> http_get(std::string_view url, bool allow_insecure);

// GET with the download events; a body shorter than its announced length fails.
Result<std::string> http_download(std::string_view url, bool allow_insecure, const DownloadEvents& events);

}  // namespace korvel::shell::update
