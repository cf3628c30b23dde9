#pragma once

#include <filesystem>
#include <string_view>

#include "util/result.h"

namespace korvel::shell::update {

// Writes `bytes` beside `target`, flushes it to disk, makes it executable and
// renames it over `target` in one step: the old program stays whole until then.
Result<void> replace_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace korvel::shell::update
