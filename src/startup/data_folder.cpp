/*
 * Derives the data folder from the environment on each call, without caching, and touches the disk
 * only in ensure_data_folder.
 */
#include "startup/data_folder.h"

#include <system_error>

#include "startup/env_file.h"

namespace korvel::startup {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFolderName = "tessaro-app";
}

fs::path data_folder_path() {
  // Only an absolute $XDG_DATA_HOME counts; a relative one is to be ignored.
  if (auto xdg = env_text("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
    // With XDG_DATA_HOME=/srv/data this gives /srv/data/tessaro-app; an empty or relative value
    // falls through to HOME.
    return fs::path(*xdg) / kFolderName;
  }
  if (auto home = env_text("HOME"); home && !home->empty()) return fs::path(*home) / ".local" / "share" / kFolderName;
  return fs::path(".") / kFolderName;
}

Result<fs::path> ensure_data_folder() {
  fs::path folder = data_folder_path();
  std::error_code error;
  // An already existing folder is no error, so repeated calls succeed.
  fs::create_directories(folder, error);
  if (error) return fail("Failed to create data directory: " + error.message());
  return folder;
}

fs::path data_folder_env_path() { return data_folder_path() / ".env"; }

}  // namespace korvel::startup
