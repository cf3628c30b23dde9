/*
 * Decides what a page may call and touch: commands by exact name, window pattern and origin, files
 * and URLs by glob patterns. The constructor turns a capability into lookup tables once, and the
 * const checks only read them. A leading $APPDATA in a file pattern becomes the resolved folder,
 * and file_in_scope() resolves the asked path the same way, so both sides are compared in one
 * form. What matches no entry is refused.
 */
#include "shell/permissions.h"

#include <cstdlib>

namespace korvel::shell {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAppDataVariable = "$APPDATA";

std::string expand(std::string_view pattern, const fs::path& app_data) {
  std::string out(pattern);
  if (out.starts_with(kAppDataVariable)) out.replace(0, kAppDataVariable.size(), app_data.string());
  return out;
}

// The path with "." and ".." folded and symbolic links resolved as far as they exist,
// so that a link inside the folder cannot lead out of it.
fs::path resolved(const fs::path& path) {
  std::error_code error;
  fs::path out = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : out;
}

}  // namespace

bool glob_match(std::string_view pattern, std::string_view text, bool star_crosses_slash) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos && (star_crosses_slash || text[resume] != '/')) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

fs::path app_data_dir(std::string_view identifier) {
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = ".";
  }
  return base / fs::path(std::string(identifier));
}

Authority::Authority(const Capability& capability, fs::path app_data) {
  for (std::string_view command : capability.grants) {
    auto& grants = allowed_[std::string(command)];
    // Only Local grants are made, so check() refuses a command called from a Remote page.
    for (std::string_view window : capability.windows) grants.push_back({Origin::Local, std::string(window)});
  }
  const fs::path folder = resolved(app_data);
  for (std::string_view pattern : capability.fs_scope) fs_patterns_.push_back(expand(pattern, folder));
  for (std::string_view pattern : capability.opener_scope) opener_patterns_.emplace_back(pattern);
}

Result<void> Authority::check(std::string_view command, std::string_view window_label, Origin origin) const {
  auto it = allowed_.find(command);
  if (it != allowed_.end()) {
    for (const Grant& grant : it->second) {
      if (grant.origin == origin && glob_match(grant.window_pattern, window_label, true)) return {};
    }
  }
  return fail("Command " + std::string(command) + " not allowed by ACL");
}

bool Authority::file_in_scope(const fs::path& path) const {
  // Resolving a relative path would depend on the working directory, so it is refused first.
  if (!path.is_absolute()) return false;
  const std::string target = resolved(path).string();
  for (const std::string& pattern : fs_patterns_) {
    if (glob_match(pattern, target, false)) return true;
  }
  return false;
}

bool Authority::url_in_scope(std::string_view url) const {
  for (const std::string& pattern : opener_patterns_) {
    if (glob_match(pattern, url, true)) return true;
  }
  return false;
}

}  // namespace korvel::shell
