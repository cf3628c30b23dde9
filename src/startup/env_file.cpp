#include "startup/env_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace korvel::startup {

namespace fs = std::filesystem;

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t code = 0;
    char32_t min = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  if (!is_valid_utf8(text)) return std::nullopt;
  return text;
}

Result<void> set_env(const char* name, std::string_view value) {
  const std::string text(value);
  if (text.find('\0') != std::string::npos) return fail("a value cannot hold a NUL character");
  if (::setenv(name, text.c_str(), 1) != 0) return fail(std::strerror(errno));
  return {};
}

namespace {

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

std::string_view trim_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

Result<void> apply_env_text(std::string_view text) {
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view head = trim_blanks(line);
    if (head.empty() || head.front() == '#') continue;
    const auto equals = line.find('=');
    std::string_view key = equals == std::string_view::npos ? std::string_view{} : trim_blanks(line.substr(0, equals));
    const std::string_view value = equals == std::string_view::npos ? std::string_view{} : line.substr(equals + 1);
    // Shell-style files put "export " before the key.
    if (key.starts_with("export ") || key.starts_with("export\t")) key = trim_blanks(key.substr(7));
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
  fs::path folder = fs::absolute(start, error);
  if (error) return fail(error.message());
  while (true) {
    const fs::path candidate = folder / ".env";
    const fs::file_status status = fs::status(candidate, error);
    if (status.type() == fs::file_type::regular) return load_env_file(candidate);
    if (error && status.type() != fs::file_type::not_found) return fail(candidate.string() + ": " + error.message());
    if (!folder.has_parent_path() || folder.parent_path() == folder) return fail(".env not found");
    folder = folder.parent_path();
  }
}

}  // namespace korvel::startup
