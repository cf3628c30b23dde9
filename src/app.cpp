#include "app.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "shell/app_context.h"
#include "shell/shell.h"
#include "startup/startup_sequence.h"

namespace korvel {

namespace {

constexpr int kFatalStatus = 101;

std::optional<std::filesystem::path> bundled_resources() {
  std::error_code error;
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  auto folder = program.parent_path() / "resources";
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return folder;
}

}  // namespace

int run(bool automation) {
  startup::load_settings_at_start();

  commands::AppState state;
  std::shared_ptr<startup::DbServerProcess> server;
  shell::Shell app;
  app.plugin(shell::opener_plugin())
      .plugin(shell::dialog_plugin())
      .plugin(shell::fs_plugin())
      .plugin(shell::keychain_plugin())
      .plugin(shell::updater_plugin())
      .setup([&] {
        startup::SetupOptions options;
        options.resource_dir = bundled_resources();
        server = startup::run_setup_step(options);
        state.embedded_server = server;
      })
      .invoke_handler([&state](std::string_view name, std::string_view args) {
        return commands::dispatch_command(state, name, args);
      });

  auto context = shell::build_app_context_on_thread(shell::embedded_assets());
  if (!context) {
    std::cerr << context.error() << "\n";
    return kFatalStatus;
  }

  shell::ShellOptions options;
  options.automation = automation;
  auto ran = app.run(*context, options);

  // The one exit step of the program: the embedded server does not outlive it.
  state.embedded_server.reset();
  if (server) startup::release_db_server(*server);
  if (!ran) {
    std::cerr << "error while running the application: " << ran.error() << "\n";
    return kFatalStatus;
  }
  return 0;
}

}  // namespace korvel
