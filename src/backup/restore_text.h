#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::backup {

// The text a restore sends to the client: the dump at `path`, line by line through the
// restore filter, each kept line followed by one line feed. A file that cannot be read,
// is not UTF-8 or does not end with the dump tool's completion line is refused with
// "Failed to open backup file: …" or "Failed to read backup file: …".
Result<std::string> read_restore_text(std::string_view path);

}  // namespace korvel::backup
