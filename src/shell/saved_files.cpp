/*
 * Turns a suggested name into one path component and reserves it on disk. claim_free_name runs
 * each name through safe_file_name, splits off the extension and tries numbered forms until an
 * exclusive create succeeds. The empty file left behind is the reservation, so the caller writes
 * over that path and does not pick another.
 */
#include "shell/saved_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace korvel::shell {

namespace fs = std::filesystem;

namespace {

// Most file systems take 255 bytes a name; room is left for " (NNNN)".
constexpr std::size_t kMaxNameBytes = 240;
constexpr int kMaxTries = 10000;

// Cuts UTF-8 text to at most `bytes` without splitting a character.
std::string cut_utf8(std::string text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // `end` is the first byte dropped; while it is a continuation byte the cut would split a
  // character, so it moves back. "aé" (61 C3 A9) cut to 2 stops on A9, steps to C3 and leaves "a".
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// "report.xlsx" → {"report", ".xlsx"}; a leading dot alone is no extension.
std::pair<std::string, std::string> split_extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

}  // namespace

std::string safe_file_name(std::string_view suggested) {
  const std::size_t slash = suggested.find_last_of("/\\");
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
  std::string name;
  for (char ch : suggested) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and be
    // dropped as control characters.
    if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) name.push_back(ch);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  if (name.empty() || name == "." || name == "..") return "download";
  if (name.size() > kMaxNameBytes) {
    auto [stem, extension] = split_extension(name);
    // An extension over 120 bytes is dropped, which keeps the subtraction below from wrapping;
    // ".xlsx" leaves 235 bytes for the stem.
    if (extension.size() > kMaxNameBytes / 2) extension.clear();
    name = cut_utf8(stem, kMaxNameBytes - extension.size()) + extension;
  }
  return name;
}

Result<fs::path> claim_free_name(const fs::path& folder, std::string_view name) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail("cannot create the folder " + folder.string() + ": " + error.message());
  const std::string safe = safe_file_name(name);
  const auto [stem, extension] = split_extension(safe);
  for (int n = 1; n <= kMaxTries; ++n) {
    const fs::path candidate = folder / (n == 1 ? safe : stem + " (" + std::to_string(n) + ")" + extension);
    // O_EXCL makes the test and the creation one step. Only EEXIST moves on to the next number;
    // any other error ends the search.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return candidate;
    }
    if (errno != EEXIST) return fail("cannot create " + candidate.string() + ": " + std::strerror(errno));
  }
  return fail("no free name for " + safe + " in " + folder.string());
}

fs::path folder_from_env(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? fs::path(value) : fs::path();
}

}  // namespace korvel::shell
