#include "shell/plugins/plugin.h"

namespace korvel::shell {

namespace {

PluginCommand answer_text(std::string_view text) {
  return [answer = json_text(text)](const nlohmann::json&, Reply reply) { reply(answer); };
}

}  // namespace

Plugin app_plugin() {
  return {"app", [](PluginRegistry& registry, const PluginHost& host) {
            const AppConfig& config = *host.context->config;
            return add_commands(registry, "app",
                                {{"version", answer_text(config.version)},
                                 {"name", answer_text(config.product_name)},
                                 {"identifier", answer_text(config.identifier)}});
          }};
}

// Registered for the start-up order; it offers no commands and the capability grants it none.
Plugin keychain_plugin() {
  return {"keychain", [](PluginRegistry&, const PluginHost&) -> Result<void> { return {}; }};
}

}  // namespace korvel::shell
