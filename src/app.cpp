/*
 * Holds one run's shared state and ties its start, commands and end together. The constructor
 * fills the AI server's configuration, set_up starts the servers from it, and handle passes each
 * command to the dispatcher with the shared state. shut_down then releases what set_up obtained.
 */
#include "app.h"

#include <optional>
#include <utility>

#include "commands/dispatch.h"
#include "json/writer.h"
#include "server/ai_sdk_url.h"

namespace korvel {

namespace {

std::optional<std::filesystem::path> bundled_resources() {
  std::error_code error;
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  auto folder = program.parent_path() / "resources";
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return folder;
}

}  // namespace

App::App(std::string_view configured_sdk_url) {
  startup::load_settings_at_start();
  ai_server_.resource_dir = bundled_resources();
  ai_server_.sdk_url = server::resolve_ai_sdk_url(configured_sdk_url);
}

void App::set_up() {
  startup::SetupOptions options;
  options.resource_dir = ai_server_.resource_dir;
  // The lambda holds a copy of the configuration, so a folder given to set_app_folder after this
  // point does not reach the AI server started here.
  options.start_ai_server = [config = ai_server_] { server::run_ai_server_thread(config); };
  server_ = startup::run_setup_step(options);
  state_.embedded_server = server_;
}

Result<std::string> App::handle(std::string_view name, const nlohmann::json& args) {
  return commands::dispatch_parsed(state_, name, args);
}

void App::set_app_folder(std::filesystem::path folder) { ai_server_.app_folder = std::move(folder); }

std::string App::page_start_script() const {
  // The AI pages load the service's SDK from the address the program was given.
  std::string sdk_url;
  json::append_text(sdk_url, ai_server_.sdk_url);
  return "window.__KORVEL_AI_SDK_URL__ = " + sdk_url + ";";
}

void App::shut_down() {
  // The commands' reference goes first; server_ is still null if set_up never ran.
  state_.embedded_server.reset();
  if (server_) startup::release_db_server(*server_);
}

}  // namespace korvel
