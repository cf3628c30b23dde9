#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "db/connect_options.h"
#include "util/guarded.h"
#include "util/process.h"
#include "util/result.h"

namespace korvel::startup {

inline constexpr std::uint16_t kEmbeddedPort = 3306;
inline constexpr const char* kAppDatabase = "korvel";

// The server programs and the folder they run in.
struct ServerPrograms {
  std::filesystem::path server;        // mariadbd
  std::filesystem::path install_tool;  // mariadb-install-db
  std::filesystem::path base_dir;      // working directory of both
  bool bundled = false;                // shipped with the app: told its base folder
};

// Where to look. Unset folders are taken from the running program and the process.
struct ProgramSearch {
  std::optional<std::filesystem::path> resource_dir;
  std::optional<std::filesystem::path> exe_dir;
  std::optional<std::filesystem::path> current_dir;
  bool system_fallback = true;  // /usr/sbin/mariadbd and /usr/bin/mariadb-install-db
};

// "binaries/mariadb/bin" holding "mariadbd", tried in the resource folder, beside the program
// and its two parents, then "resources/" of the current directory; else the system's programs.
Result<ServerPrograms> find_server_programs(const ProgramSearch& search);

struct ServerConfig {
  std::filesystem::path data_dir;       // the server's data directory ("mysql_data")
  std::filesystem::path password_file;  // root's password, mode 0600, beside the data directory
  std::uint16_t port = kEmbeddedPort;
  std::chrono::milliseconds ready_timeout = std::chrono::seconds(20);
};

// The app's data folder layout: <folder>/mysql_data and <folder>/mysql_root_password, as
// absolute paths.
ServerConfig default_server_config(const std::filesystem::path& data_folder);

// A running server; stopping it (or dropping it) shuts it down cleanly.
class EmbeddedServer {
 public:
  // root@127.0.0.1:<port> with its password, database "korvel".
  const db::ConnectOptions& options() const { return options_; }
  pid_t pid() const { return child_.pid(); }
  bool initialised_now() const { return initialised_now_; }
  bool running() { return child_.running() && !child_.poll(); }
  // SIGTERM, a bounded wait for the shutdown, then SIGKILL.
  void stop() { child_.stop(); }

 private:
  friend Result<EmbeddedServer> start_embedded_mariadb(const ServerPrograms&, const ServerConfig&);
  util::ChildProcess child_;
  db::ConnectOptions options_;
  bool initialised_now_ = false;
};

// Initialises the data directory on first use (root gets a random password, kept in
// `password_file`), starts the server on 127.0.0.1:<port> and waits until it accepts root.
// Every start hands the server an init file that sets each root account to the kept
// password before it serves anyone, so a first start that failed half-way heals itself.
// Fails, leaving nothing running, when the port is taken, a program fails, the server ends
// early or is not ready in time, or the data directory is initialised but its password
// file is gone (the data is then left untouched).
Result<EmbeddedServer> start_embedded_mariadb(const ServerPrograms& programs, const ServerConfig& config);

// "CREATE DATABASE IF NOT EXISTS `korvel`" over a connection without a default database.
Result<void> create_app_database(db::ConnectOptions options);

// The holder of the running server, shared application state. Releasing it stops the server;
// so does destroying it.
class DbServerProcess {
 public:
  explicit DbServerProcess(EmbeddedServer server);
  ~DbServerProcess() { release(); }
  DbServerProcess(const DbServerProcess&) = delete;
  DbServerProcess& operator=(const DbServerProcess&) = delete;

  // Takes the server out and stops it; a poisoned or empty holder does nothing. Never fails.
  void release();
  // The held server's process id, or -1.
  pid_t pid();

 private:
  Guarded<std::optional<EmbeddedServer>> server_;
};

// For a signal handler: shuts down the server of the live holder (SIGTERM, a bounded wait,
// then SIGKILL) using only async-signal-safe calls. Does nothing when no server is held.
void stop_held_server_from_signal();

}  // namespace korvel::startup
