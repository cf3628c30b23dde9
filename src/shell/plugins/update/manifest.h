#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::shell::update {

// One published release, as the feed's manifest describes it:
//   {"version": "20.1.0", "notes": "...", "pub_date": "...",
//    "platforms": {"linux-x86_64": {"url": "...", "signature": "..."}}}
// (a manifest without "platforms" may carry "url" and "signature" at its top).
struct Release {
  std::string version;
  std::optional<std::string> date;
  std::optional<std::string> notes;
  std::string url;
  std::string signature;
  std::string raw;
};

// The platform key this build looks for, such as "linux-x86_64".
std::string_view platform_key();

Result<Release> parse_manifest(std::string_view text, std::string_view platform);

}  // namespace korvel::shell::update
