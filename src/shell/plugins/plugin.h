#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/app_context.h"
#include "shell/bridge.h"
#include "shell/plugins/update/updater.h"

namespace korvel::shell {

// What a plugin may use of the running shell.
struct PluginHost {
  const AppContext* context = nullptr;
  bool automation = false;
  // Runs work on the main thread (the only thread that may reply or touch GTK).
  std::function<void(std::function<void()>)> run_on_main;
  // Delivers one message to a channel the page opened (download progress).
  std::function<void(std::int64_t channel, std::string message_json)> send_to_channel;
  // The window that dialogs belong to (a GtkWindow*), once it exists.
  std::function<void*()> parent_window;
};

// A plugin adds its commands to the registry when the shell starts.
struct Plugin {
  std::string name;
  std::function<Result<void>(PluginRegistry&, const PluginHost&)> install;
};

// The plugins, each in its own file. The application plugin (version, name,
// identifier) belongs to the shell itself; the others are added in start-up's order.
Plugin app_plugin();
Plugin opener_plugin();
Plugin dialog_plugin();
Plugin fs_plugin();
Plugin keychain_plugin();
// The updater reads its feed and key from the configuration, unless given settings of its own.
Plugin updater_plugin(std::optional<update::UpdaterSettings> settings = std::nullopt);

// Adds every command of a plugin in one go: {command, handler} under "plugin:<name>|".
Result<void> add_commands(PluginRegistry& registry, std::string_view plugin,
                          std::vector<std::pair<std::string, PluginCommand>> commands);

// A JSON text value, for answers that are one string.
std::string json_text(std::string_view text);

// The string member `key` of `args`, or nothing.
std::optional<std::string> string_arg(const nlohmann::json& args, const char* key);

}  // namespace korvel::shell
