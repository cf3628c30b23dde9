#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "startup/embedded_server.h"

namespace korvel::startup {

// Start-up, first step: loads the `.env` settings into the process environment. A `.env`
// (file or folder) in the current directory means the upward search from there; otherwise
// the data folder is created, its `.env` written from the template when missing, and loaded.
// Nothing already set is replaced; every failure is ignored.
void load_settings_at_start();

// The same with the two places given.
void load_settings_from(const std::filesystem::path& current_dir, const std::filesystem::path& data_folder);

struct SetupOptions {
  // The shell's resource folder, searched first for bundled server programs.
  std::optional<std::filesystem::path> resource_dir;
  // Runs the local AI HTTP server; started on a detached thread in every case.
  // Empty until that server exists: nothing is started.
  std::function<void()> start_ai_server;
  // Where to look for the server programs; `resource_dir` above is added to it.
  ProgramSearch search;
  // The server's data folder (default: `data_folder_path()`) and port (default 3306).
  std::optional<std::filesystem::path> data_folder;
  std::uint16_t port = kEmbeddedPort;
};

// The set-up step, run once on the command thread before the first command, while the
// window opens. Starts the embedded server and, when it is up, sets the five MYSQL_*
// settings to it (through change_environment) and creates the database "korvel"; any
// failure is logged with "⚠️" and the `.env` settings stay. Then starts the AI server (a
// failure to make its thread exits with status 101).
// Answers the server's holder to keep as shared state (null when no server runs). Once a
// server runs, SIGTERM and SIGINT shut it down cleanly before the process ends, and so does
// exit(); dropping the last reference to the holder, or `release_db_server`, stops it too.
std::shared_ptr<DbServerProcess> run_setup_step(const SetupOptions& options = {});

// Stops the held server (clean shutdown, then kill) and waits for it. Never fails.
void release_db_server(DbServerProcess& holder);

}  // namespace korvel::startup
