#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::server {

inline constexpr std::uint16_t kAiServerPort = 5021;
// The origin under which the shell serves the interface to the web view.
inline constexpr std::string_view kInterfaceOrigin = "app://localhost";

// What the local AI server is started with.
struct AiServerConfig {
  std::uint16_t port = kAiServerPort;  // always on 127.0.0.1
  // The shell's resource folder, one of the places an "ai.html" is looked for.
  std::optional<std::filesystem::path> resource_dir;
  // The per-user application folder, where the credentials file is kept.
  std::optional<std::filesystem::path> app_folder;
  std::string interface_origin{kInterfaceOrigin};
  // The AI service's SDK, loaded by the built-in page.
  std::string sdk_url;
};

// The body of the server's own thread: makes its pool of workers (one per processor),
// finds the page, binds 127.0.0.1 at the configured port and serves until the process
// ends. When it cannot start, or serving stops, it logs why and returns.
void run_ai_server_thread(const AiServerConfig& config);

}  // namespace korvel::server
