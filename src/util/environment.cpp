/*
 * Reads environment variables as checked UTF-8 text and routes changes through one installable
 * function. change_environment() hands the change to that function, or runs it on the calling
 * thread when none is installed; set_env() itself takes no lock.
 */
#include "util/environment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "util/text.h"

namespace korvel {

namespace {

std::mutex writer_mutex;
EnvironmentWriter installed_writer;

}  // namespace

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  if (!is_valid_utf8(text)) return std::nullopt;
  return text;
}

std::string env_text_or(const char* name, std::string_view fallback) {
  auto value = env_text(name);
  // A variable set to empty text is still present, so it wins over `fallback`.
  return value ? *value : std::string(fallback);
}

Result<void> set_env(const char* name, std::string_view value) {
  const std::string text(value);
  // c_str() ends at the first NUL, so the rest of the value would be lost silently.
  if (text.find('\0') != std::string::npos) return fail("a value cannot hold a NUL character");
  if (::setenv(name, text.c_str(), 1) != 0) return fail(std::strerror(errno));
  return {};
}

void set_environment_writer(EnvironmentWriter writer) {
  std::lock_guard<std::mutex> hold(writer_mutex);
  installed_writer = std::move(writer);
}

void change_environment(const std::function<void()>& change) {
  EnvironmentWriter writer;
  {
    std::lock_guard<std::mutex> hold(writer_mutex);
    // Copied so that the call runs without the lock; a change may then install a writer itself
    // without deadlock.
    writer = installed_writer;
  }
  if (writer) {
    writer(change);
  } else {
    change();
  }
}

}  // namespace korvel
