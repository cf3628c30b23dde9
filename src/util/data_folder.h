#pragma once

#include <filesystem>
#include <string_view>

#include "util/result.h"

namespace korvel::util {

// The program's own folder: "tessaro-app" in $XDG_DATA_HOME (default ~/.local/share; "."
// when neither can be had). Holds `.env`, the server's "mysql_data" and "backups".
std::filesystem::path data_folder_path();

// The same path, created with its missing parents.
// "Failed to create data directory: {}".
Result<std::filesystem::path> ensure_data_folder();

// `.env` inside the data folder.
std::filesystem::path data_folder_env_path();

// Writes the whole file, created or truncated, readable and writable by its owner only
// (mode 0600, also when it existed before): the files of the data folder hold passwords.
Result<void> write_private_file(const std::filesystem::path& file, std::string_view text);

// Creates `folder` with every missing folder above it, each new one open to its owner
// only (mode 0700); folders that exist stay as they are. The failure is the system's text.
Result<void> create_private_folders(const std::filesystem::path& folder);

}  // namespace korvel::util
