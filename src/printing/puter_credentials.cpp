/*
 * Stores and reads an app id and an auth token as a pair under one service name. Both are sealed
 * before the store is touched, so a sealing failure changes nothing there.
 */
#include "printing/puter_credentials.h"

#include <array>

#include "printing/credential_store.h"
#include "printing/protected_text.h"

namespace korvel::printing {

namespace {

constexpr CredentialEntry kAppIdEntry{"tessaro_app", "puter_app_id"};
constexpr CredentialEntry kAuthTokenEntry{"tessaro_app", "puter_auth_token"};

}  // namespace

Result<void> store_puter_credentials(const std::string& app_id, const std::string& auth_token) {
  KORVEL_TRY_PREFIX(const std::string sealed_id, protect_text(app_id), "Failed to store Puter app ID: ");
  KORVEL_TRY_PREFIX(const std::string sealed_token, protect_text(auth_token), "Failed to store Puter auth token: ");
  // These values are views of the two sealed strings, which must stay alive until the write
  // returns.
  const std::array values{CredentialValue{kAppIdEntry, sealed_id}, CredentialValue{kAuthTokenEntry, sealed_token}};
  if (auto written = write_credentials(values); !written)
    return fail("Failed to store Puter app ID: " + written.error());
  return {};
}

Result<std::optional<records::PuterCredentials>> get_puter_credentials() {
  const auto app_id = read_credential(kAppIdEntry);
  const auto auth_token = read_credential(kAuthTokenEntry);
  if (app_id && auth_token && *app_id && *auth_token) {
    return records::PuterCredentials{open_or_keep(**app_id), open_or_keep(**auth_token)};
  }
  // An entry known to be missing outweighs a failed read of the other: the answer is then nothing,
  // not an error. Past this line at least one read has failed.
  if ((app_id && !*app_id) || (auth_token && !*auth_token)) return std::optional<records::PuterCredentials>{};
  if (!app_id) return fail("Failed to get Puter app ID: " + app_id.error());
  return fail("Failed to get Puter auth token: " + auth_token.error());
}

}  // namespace korvel::printing
