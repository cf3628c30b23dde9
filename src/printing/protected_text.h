#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::printing {

// Secrets at rest (the AI service's token and the stored credentials) are sealed with a
// key of this user's own: a random key in a file readable by its owner only, in the
// program's data folder, apart from the folders the interface's script may read.

// The text sealed and written as marked base64 text. The key is made on first use.
Result<std::string> protect_text(std::string_view plain);

// The plain text of a value that `protect_text` made with this user's key; nothing for
// any other value (plain text, another key, a damaged value).
std::optional<std::string> unprotect_text(std::string_view stored);

// The plain-text rule of stored secrets: a value that opens gives its plain text, any
// other value is taken as it is.
std::string open_or_keep(std::string_view stored);

}  // namespace korvel::printing
