#include "startup/startup_sequence.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <thread>

#include "startup/env_file.h"
#include "startup/settings.h"
#include "util/data_folder.h"
#include "util/environment.h"

namespace korvel::startup {

namespace fs = std::filesystem;

void load_settings_from(const fs::path& current_dir, const fs::path& data_folder) {
  std::error_code error;
  if (fs::exists(fs::symlink_status(current_dir / ".env", error))) {
    (void)load_env_upward(current_dir);
    return;
  }
  fs::create_directories(data_folder, error);
  const fs::path file = data_folder / ".env";
  if (!fs::exists(fs::symlink_status(file, error))) (void)util::write_private_file(file, kEnvTemplate);
  if (fs::exists(fs::symlink_status(file, error))) {
    (void)load_env_file(file);
  } else {
    (void)load_env_upward(current_dir);
  }
}

void load_settings_at_start() {
  std::error_code error;
  const fs::path current = fs::current_path(error);
  load_settings_from(error ? fs::path(".") : current, util::data_folder_path());
}

namespace {

// The holder that exit() and the signal handlers release.
std::weak_ptr<DbServerProcess> exit_holder;

void on_exit_signal(int signal_number) {
  stop_held_server_from_signal();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void release_at_exit() {
  if (auto holder = exit_holder.lock()) holder->release();
}

void install_exit_release(const std::shared_ptr<DbServerProcess>& holder) {
  static const bool registered = std::atexit(release_at_exit) == 0;
  (void)registered;
  exit_holder = holder;
  struct sigaction action {};
  action.sa_handler = on_exit_signal;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

Result<void> point_settings_at(const db::ConnectOptions& options) {
  const std::string values[5] = {options.host, std::to_string(options.port), options.user.value_or(""),
                                 options.password.value_or(""), options.database.value_or(kAppDatabase)};
  Result<void> set;
  change_environment([&] { set = set_connection_env(values); });
  return set;
}

std::optional<fs::path> server_folder(const SetupOptions& options) {
  if (!options.data_folder) {
    auto ensured = util::ensure_data_folder();
    return ensured ? std::optional<fs::path>(*ensured) : std::nullopt;
  }
  std::error_code error;
  fs::create_directories(*options.data_folder, error);
  return error ? std::nullopt : options.data_folder;
}

// Steps 1 to 8 of the set-up: the server, the settings, the holder, the database.
std::shared_ptr<DbServerProcess> start_server(const SetupOptions& options) {
  const std::optional<fs::path> folder = server_folder(options);
  if (!folder) return nullptr;  // no data folder: nothing to start, and nothing said

  ProgramSearch search = options.search;
  if (options.resource_dir) search.resource_dir = options.resource_dir;
  ServerConfig config = default_server_config(*folder);
  config.port = options.port;
  const auto programs = find_server_programs(search);
  auto server = programs ? start_embedded_mariadb(*programs, config) : fail(programs.error());
  if (server) {
    if (auto set = point_settings_at(server->options()); !set) server = fail(set.error());
  }
  if (!server) {
    std::cerr << "⚠️ Embedded MySQL not started: " << server.error() << std::endl;
    return nullptr;
  }

  auto holder = std::make_shared<DbServerProcess>(std::move(*server));
  install_exit_release(holder);
  std::cout << "✅ Embedded MySQL started (data in App Data)" << std::endl;
  if (auto created = create_app_database(db::mysql_opts_from_env()); !created) {
    std::cerr << "⚠️ Failed to create database " << kAppDatabase << ": " << created.error() << std::endl;
  }
  return holder;
}

}  // namespace

std::shared_ptr<DbServerProcess> run_setup_step(const SetupOptions& options) {
  std::shared_ptr<DbServerProcess> holder = start_server(options);
  if (options.start_ai_server) {
    try {
      std::thread(options.start_ai_server).detach();
    } catch (const std::system_error& error) {
      std::cerr << "failed to start the AI server's thread: " << error.what() << std::endl;
      std::exit(101);
    }
  }
  return holder;
}

void release_db_server(DbServerProcess& holder) { holder.release(); }

}  // namespace korvel::startup
