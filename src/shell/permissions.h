#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app_config.h"
#include "util/result.h"

namespace korvel::shell {

// Where a call's page came from: the embedded files (app://localhost) or anywhere else.
enum class Origin { Local, Remote };

struct Grant {
  Origin origin;
  std::string window_pattern;
};

// The allowed-commands table and the plugins' scopes, consulted for every plugin call.
class Authority {
 public:
  Authority(const Capability& capability, std::filesystem::path app_data_dir);

  // Refused calls answer "Command {} not allowed by ACL".
  Result<void> check(std::string_view command, std::string_view window_label, Origin origin) const;

  // A path inside the file plugin's scope: the app-data folder or an entry directly in it.
  bool file_in_scope(const std::filesystem::path& path) const;
  // A URL matching one of the opener's patterns.
  bool url_in_scope(std::string_view url) const;

  const std::map<std::string, std::vector<Grant>, std::less<>>& allowed() const { return allowed_; }

 private:
  std::map<std::string, std::vector<Grant>, std::less<>> allowed_;
  std::vector<std::string> fs_patterns_;
  std::vector<std::string> opener_patterns_;
};

// Glob match where "*" stands for any text; with `star_crosses_slash` false it stops at "/".
bool glob_match(std::string_view pattern, std::string_view text, bool star_crosses_slash);

// The per-user app-data folder: $XDG_DATA_HOME (else ~/.local/share) joined with the identifier.
std::filesystem::path app_data_dir(std::string_view identifier);

}  // namespace korvel::shell
