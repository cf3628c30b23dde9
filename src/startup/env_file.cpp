/*
 * Turns `.env` text into process environment variables. load_env_upward climbs from a folder to
 * the nearest regular `.env`, load_env_file reads it whole, and apply_env_text takes it line by
 * line, setting the names the environment lacks. Failures travel back up as Result text.
 */
#include "startup/env_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "util/environment.h"
#include "util/text.h"

namespace korvel::startup {

namespace fs = std::filesystem;

namespace {

// ASCII letters and underscores may stand anywhere, digits and dots only after the first
// character: `A.1` passes, `1A` does not.
bool is_key(std::string_view key) {
  if (key.empty()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = (c >= '0' && c <= '9') || c == '.';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

}  // namespace

Result<void> apply_env_text(std::string_view text) {
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a closing newline `end` is npos, and npos + 1 would wrap to 0 and yield the same
    // text for ever.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view head = trim_spaces_and_tabs(line);
    if (head.empty() || head.front() == '#') continue;
    const auto equals = line.find('=');
    // A line without "=" gets an empty key, which is_key refuses below.
    std::string_view key =
        equals == std::string_view::npos ? std::string_view{} : trim_spaces_and_tabs(line.substr(0, equals));
    const std::string_view value = equals == std::string_view::npos ? std::string_view{} : line.substr(equals + 1);
    // Shell-style files put "export " before the key.
    if (key.starts_with("export ") || key.starts_with("export\t")) key = trim_spaces_and_tabs(key.substr(7));
    if (!is_key(key) || value.find('\0') != std::string_view::npos) {
      return fail("malformed line " + std::to_string(number));
    }
    const std::string name(key);
    if (std::getenv(name.c_str()) != nullptr) continue;
    if (auto set = set_env(name.c_str(), value); !set) return set;
  }
  return {};
}

Result<std::string> read_whole_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot open " + file.string() + ": " + std::strerror(errno));
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return fail("cannot read " + file.string());
  return content.str();
}

Result<void> load_env_file(const fs::path& file) {
  KORVEL_TRY(std::string text, read_whole_file(file));
  return apply_env_text(text);
}

Result<void> load_env_upward(const fs::path& start) {
  std::error_code error;
  // A relative start such as `a/b` would run out of parents at `a`; an absolute one climbs to the
  // root.
  fs::path folder = fs::absolute(start, error);
  if (error) return fail(error.message());
  while (true) {
    const fs::path candidate = folder / ".env";
    const fs::file_status status = fs::status(candidate, error);
    if (status.type() == fs::file_type::regular) return load_env_file(candidate);
    // A missing file may set `error` too, so not_found is let through and the climb goes on.
    if (error && status.type() != fs::file_type::not_found) return fail(candidate.string() + ": " + error.message());
    if (!folder.has_parent_path() || folder.parent_path() == folder) return fail(".env not found");
    folder = folder.parent_path();
  }
}

}  // namespace korvel::startup
