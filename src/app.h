#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "commands/app_state.h"
#include "server/ai_server.h"
#include "startup/startup_sequence.h"
#include "util/result.h"

namespace korvel {

// The program's side of a run, apart from the window that main opens around it: the
// settings, the state every command shares, the embedded server and the local AI server.
class App {
 public:
  // Loads the settings; `configured_sdk_url` is the AI service's SDK address as configured.
  explicit App(std::string_view configured_sdk_url);

  // The set-up step, run by the window before the first command is answered.
  void set_up();
  // One of the application's own commands.
  Result<std::string> handle(std::string_view name, const nlohmann::json& args);
  // The per-user folder of the window's context, where the AI server keeps its credentials.
  void set_app_folder(std::filesystem::path folder);
  // Run at the start of every page: how the interface learns the SDK address.
  std::string page_start_script() const;
  // The one exit step of the program: the embedded server does not outlive it.
  void shut_down();

 private:
  commands::AppState state_;
  std::shared_ptr<startup::DbServerProcess> server_;
  server::AiServerConfig ai_server_;
};

}  // namespace korvel
