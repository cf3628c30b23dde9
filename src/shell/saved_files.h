#pragma once

// Where the page's downloads and printed PDFs land: a name that cannot leave its
// folder, and a free one when the name is taken.

#include <filesystem>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvel::shell {

// The page's suggested name as one plain file name: its last path component,
// without control characters, never "", "." or ".." ("download" then), and
// short enough for the file system.
std::string safe_file_name(std::string_view suggested);

// Creates an empty file under a free form of `name` in `folder` (made when
// missing) and answers its path: "report.xlsx", else "report (2).xlsx",
// "report (3).xlsx", … Creating it claims the name, so two saves at once never
// pick the same one.
Result<std::filesystem::path> claim_free_name(const std::filesystem::path& folder, std::string_view name);

// The folder named by the environment variable, when it is set and not empty.
std::filesystem::path folder_from_env(const char* variable);

}  // namespace korvel::shell
