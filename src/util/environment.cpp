#include "util/environment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "util/text.h"

namespace korvel {

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  if (!is_valid_utf8(text)) return std::nullopt;
  return text;
}

std::string env_text_or(const char* name, std::string_view fallback) {
  auto value = env_text(name);
  return value ? *value : std::string(fallback);
}

Result<void> set_env(const char* name, std::string_view value) {
  const std::string text(value);
  if (text.find('\0') != std::string::npos) return fail("a value cannot hold a NUL character");
  if (::setenv(name, text.c_str(), 1) != 0) return fail(std::strerror(errno));
  return {};
}

}  // namespace korvel
