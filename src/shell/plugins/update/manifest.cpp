/*
 * Turns the release feed's JSON text into a Release, or into a failure that names what is lacking.
 * Version, url and signature are required, while notes and date may be absent. The signature is
 * only copied here, not checked.
 */
#include "shell/plugins/update/manifest.h"

#include <nlohmann/json.hpp>

#include "shell/plugins/update/version.h"

namespace korvel::shell::update {

namespace {

// A value of the wrong type counts as missing, so a numeric "version" fails like an absent one.
// The caller must have made sure that object is a JSON object.
std::optional<std::string> optional_text(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string_view platform_key() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-unknown";
#endif
}

Result<Release> parse_manifest(std::string_view text, std::string_view platform) {
  // The false turns exceptions off: malformed text gives a discarded value, which the next line
  // tests.
  nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object()) return fail("The release manifest is not a JSON object");

  Release release;
  auto version = optional_text(manifest, "version");
  if (!version) return fail("The release manifest has no version");
  // Parsed only to reject a malformed version early; the text itself is what the release keeps.
  KORVEL_TRY(auto parsed, parse_version(*version));
  (void)parsed;
  release.version = *version;
  release.notes = optional_text(manifest, "notes");
  release.date = optional_text(manifest, "pub_date");

  const nlohmann::json* target = &manifest;
  // Once "platforms" is an object, its entry for this platform is required and a url at the top is
  // ignored. Otherwise target stays on the manifest itself.
  if (auto platforms = manifest.find("platforms"); platforms != manifest.end() && platforms->is_object()) {
    auto entry = platforms->find(std::string(platform));
    if (entry == platforms->end() || !entry->is_object()) {
      return fail("The release manifest has no entry for " + std::string(platform));
    }
    target = &*entry;
  }
  auto url = optional_text(*target, "url");
  auto signature = optional_text(*target, "signature");
  if (!url || !signature) return fail("The release manifest lacks the package's url or signature");
  release.url = *url;
  release.signature = *signature;
  release.raw = std::string(text);
  return release;
}

}  // namespace korvel::shell::update
