#include "app.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "commands/app_state.h"
#include "commands/dispatch.h"
#include "json/writer.h"
#include "server/ai_sdk_url.h"
#include "server/ai_server.h"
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
  server::AiServerConfig ai_server;
  ai_server.resource_dir = bundled_resources();
  ai_server.sdk_url = server::resolve_ai_sdk_url(shell::app_config().ai_sdk_url);
  shell::Shell app;
  app.plugin(shell::opener_plugin())
      .plugin(shell::dialog_plugin())
      .plugin(shell::fs_plugin())
      .plugin(shell::keychain_plugin())
      .plugin(shell::updater_plugin())
      .setup([&] {
        startup::SetupOptions options;
        options.resource_dir = ai_server.resource_dir;
        options.start_ai_server = [config = ai_server] { server::run_ai_server_thread(config); };
        server = startup::run_setup_step(options);
        state.embedded_server = server;
      })
      .invoke_handler([&state](std::string_view name, const nlohmann::json& args) {
        return commands::dispatch_parsed(state, name, args);
      });

  auto context = shell::build_app_context_on_thread(shell::embedded_assets());
  if (!context) {
    std::cerr << context.error() << "\n";
    return kFatalStatus;
  }
  ai_server.app_folder = context->app_data;

  shell::ShellOptions options;
  options.automation = automation;
  // The AI pages load the service's SDK from the address the program was given.
  std::string sdk_url;
  json::append_text(sdk_url, ai_server.sdk_url);
  options.page_start_script = "window.__KORVEL_AI_SDK_URL__ = " + sdk_url + ";";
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
