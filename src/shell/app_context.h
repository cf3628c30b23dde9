#pragma once

#include <filesystem>

#include "shell/app_config.h"
#include "shell/assets.h"
#include "shell/permissions.h"
#include "util/result.h"

namespace korvel::shell {

// Everything the shell starts with, built once and read-only afterwards.
struct AppContext {
  const AppConfig* config;
  const AssetTable* assets;
  Authority authority;
  std::filesystem::path app_data;
};

AppContext build_app_context(const AssetTable& assets);

inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

// Builds the context on a thread of its own with an 8 MiB stack and waits for it.
// The failure texts are the fatal messages of start-up.
Result<AppContext> build_app_context_on_thread(const AssetTable& assets);

}  // namespace korvel::shell
