/*
 * Helpers shared by the plugins: one registers a batch of commands under a prefix and stops at the
 * first error, the others write a string as JSON and read one from a call's arguments.
 */
#include "shell/plugins/plugin.h"

#include "json/writer.h"

namespace korvel::shell {

Result<void> add_commands(PluginRegistry& registry, std::string_view plugin,
                          std::vector<std::pair<std::string, PluginCommand>> commands) {
  for (auto& [command, handler] : commands) {
    // Plugin "fs" and command "read_file" give "plugin:fs|read_file".
    std::string full = "plugin:" + std::string(plugin) + "|" + command;
    if (auto added = registry.add(std::move(full), std::move(handler)); !added) return added;
  }
  return {};
}

std::string json_text(std::string_view text) {
  std::string out;
  json::append_text(out, text);
  return out;
}

std::optional<std::string> string_arg(const nlohmann::json& args, const char* key) {
  if (!args.is_object()) return std::nullopt;
  auto it = args.find(key);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace korvel::shell
