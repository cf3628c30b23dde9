#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::startup {

// Applies `.env` text: KEY=VALUE lines (blanks and "export " before the key allowed),
// "#" comment lines and blank lines. The value is
// everything after the first "=", taken literally (no quotes, escapes or comments), so a
// password holding "#" or quotes reads back as written. A variable already set wins, also
// when empty. Stops at the first malformed line; the lines before it stay applied.
Result<void> apply_env_text(std::string_view text);

// The whole content of a file.
Result<std::string> read_whole_file(const std::filesystem::path& file);

// Reads one file and applies it as above.
Result<void> load_env_file(const std::filesystem::path& file);

// Looks at `.env` in `start` and each parent up to the root and loads the first regular
// file found; folders are passed over; a candidate that cannot be examined ends the search.
Result<void> load_env_upward(const std::filesystem::path& start);

}  // namespace korvel::startup
