/*
 * Runs an update from feed to installed file. check walks the endpoints for a release newer than
 * the running version, and download_and_install takes such a release through download, signature
 * check, unpacking and replacement. Both only read the settings, and the package stays in memory
 * until the last step.
 */
#include "shell/plugins/update/updater.h"

#include "shell/plugins/update/install.h"
#include "shell/plugins/update/minisign.h"
#include "shell/plugins/update/version.h"
#include "shell/plugins/update/zip.h"

namespace korvel::shell::update {

namespace {

bool transport_allowed(const UpdaterSettings& settings, std::string_view url) {
  return url.starts_with("https://") || (settings.allow_insecure_transport && url.starts_with("http://"));
}

}  // namespace

Result<std::optional<Release>> Updater::check() const {
  KORVEL_TRY(Version current, parse_version(settings_.current_version));
  // An endpoint that is refused, unreachable or unreadable is skipped. The first one with a valid
  // manifest decides, even if its release is not newer and a later endpoint has a newer one.
  for (const std::string& endpoint : settings_.endpoints) {
    if (!transport_allowed(settings_, endpoint)) continue;
    auto body = http_get(endpoint, settings_.allow_insecure_transport);
    if (!body) continue;
    auto release = parse_manifest(*body, settings_.platform);
    if (!release) continue;
    KORVEL_TRY(Version published, parse_version(release->version));
    if (compare(published, current) > 0) return std::optional<Release>(std::move(*release));
    return std::optional<Release>();
  }
  return fail(std::string(kNoValidManifest));
}

Result<void> Updater::download_and_install(const Release& release, const DownloadEvents& events) const {
  // The package address comes from the manifest, not the settings, so it needs its own check.
  if (!transport_allowed(settings_, release.url)) {
    return fail("The update package must be downloaded over HTTPS: " + release.url);
  }
  KORVEL_TRY(std::string package, http_download(release.url, settings_.allow_insecure_transport, events));
  // Must come before unpacking, so that the archive reader sees only bytes that match the
  // signature.
  if (auto verified = verify_minisign(package, release.signature, settings_.public_key); !verified) {
    return fail(verified.error());
  }
  KORVEL_TRY(std::string program, extract_from_zip(package, settings_.program_name));
  return replace_file_atomically(settings_.target, program);
}

}  // namespace korvel::shell::update
