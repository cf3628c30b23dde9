#pragma once

#include <string_view>

#include "util/result.h"

namespace korvel::shell::update {

// Verifies a minisign signature over `data`.
//   signature: Base64 of the whole signature file (untrusted comment, signature
//              line, trusted comment, global signature), as the release manifest carries it;
//   public_key: Base64 of the whole public-key file (comment line and key line).
// Both the signature over the data and the one over the trusted comment must hold.
Result<void> verify_minisign(std::string_view data, std::string_view signature, std::string_view public_key);

}  // namespace korvel::shell::update
