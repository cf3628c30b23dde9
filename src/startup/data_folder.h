#pragma once

#include <filesystem>

#include "util/result.h"

namespace korvel::startup {

// The program's own folder: "tessaro-app" in $XDG_DATA_HOME (default ~/.local/share; "."
// when neither can be had). Holds `.env`, the server's "mysql_data" and "backups".
std::filesystem::path data_folder_path();

// The same path, created with its missing parents.
// "Failed to create data directory: {}".
Result<std::filesystem::path> ensure_data_folder();

// `.env` inside the data folder.
std::filesystem::path data_folder_env_path();

}  // namespace korvel::startup
