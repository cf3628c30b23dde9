/*
 * Picks the SDK address: an environment value that passes a prefix check wins, and the configured
 * one is returned unchecked.
 */
#include "server/ai_sdk_url.h"

#include <cstdlib>

namespace korvel::server {

namespace {

bool acceptable(std::string_view url) {
  constexpr std::string_view kSecure = "https://";
  constexpr std::string_view kLoopback = "http://127.0.0.1";
  if (url.starts_with(kSecure)) return url.size() > kSecure.size();
  if (!url.starts_with(kLoopback)) return false;
  // A port or path must follow, which refuses longer host names that merely begin with 127.0.0.1.
  const std::string_view rest = url.substr(kLoopback.size());
  return rest.starts_with(":") || rest.starts_with("/");
}

}  // namespace

std::string resolve_ai_sdk_url(std::string_view configured) {
  const char* override_url = std::getenv("KORVEL_AI_SDK_URL");
  if (override_url != nullptr && acceptable(override_url)) return override_url;
  return std::string(configured);
}

}  // namespace korvel::server
