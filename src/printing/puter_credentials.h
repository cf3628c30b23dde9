#pragma once

#include <optional>
#include <string>

#include "records/small_answers.h"
#include "util/result.h"

namespace korvel::printing {

// The AI service's app id and auth token in the user's credential store (service
// "tessaro_app", accounts "puter_app_id" and "puter_auth_token"), both sealed at rest.

// Stores both values in one write: a failure leaves the previous pair as it was.
// "Failed to store Puter app ID: {}" (also when the write fails) or
// "Failed to store Puter auth token: {}".
Result<void> store_puter_credentials(const std::string& app_id, const std::string& auth_token);

// The stored pair; nothing when either entry is missing. "Failed to get Puter app ID: {}"
// or "Failed to get Puter auth token: {}" when the store cannot be read.
Result<std::optional<records::PuterCredentials>> get_puter_credentials();

}  // namespace korvel::printing
