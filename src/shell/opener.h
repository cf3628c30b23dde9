#pragma once

#include <string>

#include "shell/permissions.h"
#include "util/result.h"

namespace korvel::shell {

// Opens a URL in the system's handler when it matches the opener's scope;
// otherwise answers "Not allowed to open url " and the URL, and opens nothing.
Result<void> open_in_system(const Authority& authority, const std::string& url);

}  // namespace korvel::shell
