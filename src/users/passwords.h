#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::users {

// bcrypt version 2b at cost 12 with a fresh 16-byte salt from the system's random source;
// answers the 60-character text form. Only the first 72 bytes of a password count.
Result<std::string> hash_password(std::string_view password);

// Whether the password matches a bcrypt hash ($2a$, $2b$ or $2y$). A hash text that is not
// such a hash is an error ("Password verification error: ..."), not a mismatch.
Result<bool> verify_password(std::string_view password, std::string_view hash);

}  // namespace korvel::users
