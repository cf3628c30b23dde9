#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/plugins/update/http.h"
#include "shell/plugins/update/manifest.h"
#include "util/result.h"

namespace korvel::shell::update {

inline constexpr std::string_view kNoValidManifest = "Could not fetch a valid release JSON from the remote";

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string public_key;  // Base64 of the minisign public-key file
  std::string current_version;
  std::filesystem::path target;  // the program file that an install replaces
  std::string program_name;      // its name inside the update archive
  std::string platform;
  // Plain http is refused unless allowed (the loopback feed of the tests).
  bool allow_insecure_transport = false;
};

// Checks the feed and installs signed releases. Blocking: run it off the main thread.
class Updater {
 public:
  explicit Updater(UpdaterSettings settings) : settings_(std::move(settings)) {}

  // The newer release, or nothing when the feed's is not newer than the running one.
  // Every endpoint failing gives kNoValidManifest.
  Result<std::optional<Release>> check() const;

  // Downloads the package, verifies its signature with the configured key, unpacks
  // the program and replaces the target. Nothing is written unless every step holds.
  Result<void> download_and_install(const Release& release, const DownloadEvents& events) const;

  const UpdaterSettings& settings() const { return settings_; }

 private:
  UpdaterSettings settings_;
};

}  // namespace korvel::shell::update
