#pragma once

#include <span>
#include <string_view>

namespace korvel::shell {

struct WindowConfig {
  std::string_view label;
  std::string_view url;
  std::string_view title;
  double width;
  double height;
  bool fullscreen;
  bool resizable;
};

struct UpdaterConfig {
  std::span<const std::string_view> endpoints;
  // Base64 of the two-line minisign public-key file.
  std::string_view pubkey;
};

// The application's identity, its window and its update feed, compiled in from config/app.json.
struct AppConfig {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  WindowConfig window;
  UpdaterConfig updater;
  // The AI service's browser SDK (its fixed https address), loaded by the AI pages.
  std::string_view ai_sdk_url;
};

// The plugin commands granted to the window's script, resolved from config/capability.json.
struct Capability {
  std::span<const std::string_view> windows;
  std::span<const std::string_view> grants;        // full names, "plugin:<plugin>|<command>"; repeats allowed
  std::span<const std::string_view> fs_scope;      // "$APPDATA" stands for the app-data folder
  std::span<const std::string_view> opener_scope;  // URL patterns
};

const AppConfig& app_config();
const Capability& window_capability();

}  // namespace korvel::shell
